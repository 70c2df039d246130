package nativetest;

/** The main class of the natives' benchmark: a bare native to measure against, and the run. */
public final class BenchMain {
    private BenchMain() {}

    private static native void run();

    /** Answers its argument: a JNI call and nothing else. */
    public static native int bare(int handle);

    public static void main(String[] args) {
        run();
    }
}
