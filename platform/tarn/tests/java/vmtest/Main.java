package vmtest;

/** The main class of a VM test program: runs the program's cases. */
public final class Main {
    private Main() {}

    private static native int runCases();

    public static void main(String[] args) {
        runCases();
    }
}
