package tarntest;

/** Natives whose JNI names need every kind of escape, and a record of what the VM did. */
public final class Natives {
    private Natives() {}

    static {
        initialised();
    }

    static native void initialised();

    static native int add(int a, int b);

    static native void under_score();

    static native void over(int a);

    static native void over(String a, int[][] b);

    static native void dollar$sign();

    static native void \u00fcml\u00e4ut();

    static native long unbound(Object a);

    /** Calls the bound natives; add answers their sum. */
    public static int call(int a, int b) {
        return add(a, b);
    }

    public static final class Inner {
        private Inner() {}

        static native void inner_method(String[] a);
    }
}
