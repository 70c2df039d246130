package nativetest;

/** The Java side of a widget of ServerApp: records the pen's presses and releases. */
public final class ServerPen {
    private final String name;

    ServerPen(String name) {
        this.name = name;
    }

    public void pointer(int type, int x, int y, int button, int modifiers) {
        if (type != 1 && type != 2) {
            return;
        }
        ServerApp.record(name + ".pointer " + type + " " + x + " " + y + " " + button + " " + modifiers + " in "
                + Thread.currentThread().getName());
        if (type == 2) {
            ServerApp.released.countDown();
        }
    }
}
