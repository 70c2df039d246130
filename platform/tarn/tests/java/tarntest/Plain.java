package tarntest;

/** A class without natives. */
public final class Plain {
    private Plain() {}

    public static int twice(int a) {
        return 2 * a;
    }
}
