package bindingtest;

import com.vyx.kiv.r7kt.OS;

/** The main class of the up-call benchmark: registers one empty callback and runs the benchmarks. */
public final class BenchMain {
    private BenchMain() {}

    private static native void run();

    /** The widget's Java object: its button method does nothing. */
    public static final class Widget {
        public void button() {}
    }

    public static void setUp(int display, int widget) {
        OS.Display_InitCallbacks(display, new Object());
        OS.Display_RegisterCallback(display, 0, "bindingtest/BenchMain$Widget", "button");
        OS.Widget_SetData(widget, new Widget());
    }

    public static void main(String[] args) {
        run();
    }
}
