package nativetest;

/** The Java side of a widget: records its pen events. */
public final class Widget {
    private final String name;

    Widget(String name) {
        this.name = name;
    }

    public void pointer(int type, int x, int y, int button, int modifiers) {
        App.record(name + ".pointer " + type + " " + x + " " + y + " " + button + " " + modifiers + " in "
                + Thread.currentThread().getName());
        App.pen.countDown();
    }
}
