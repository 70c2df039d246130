package nativetest;

import com.vyx.kiv.eswt.OS;
import java.util.Arrays;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * The toolkit's Java road against the real server: a display, a shown shell and a composite
 * through the natives, an event loop in a thread of its own that sleeps until the pen taps the
 * composite, the clipboard and the device queries, and everything disposed again. What it sees
 * is recorded.
 */
public final class ServerApp {
    private static final StringBuilder RECORD = new StringBuilder();
    static volatile CountDownLatch released;

    private ServerApp() {}

    static synchronized void record(String what) {
        if (RECORD.length() > 0) {
            RECORD.append(" | ");
        }
        RECORD.append(what);
    }

    /** Runs the program; answers what it saw. */
    public static String run() throws InterruptedException {
        synchronized (ServerApp.class) {
            RECORD.setLength(0);
        }
        com.vyx.kiv.r7kt.OS.kivErrorHandler = (function, code, message) -> record("error " + function);
        int display = com.vyx.kiv.r7kt.OS.Display_New();
        com.vyx.kiv.r7kt.OS.Display_InitCallbacks(display, new Object());
        com.vyx.kiv.r7kt.OS.Display_RegisterCallback(display, 7, "nativetest/ServerPen", "pointer");
        int shell = com.vyx.kiv.r7kt.OS.Shell_New(display, 0);
        com.vyx.kiv.r7kt.OS.Shell_SetText(shell, "Title \u00e9");
        int composite = OS.Composite_New(shell, 0);
        com.vyx.kiv.r7kt.OS.Control_SetBounds(composite, 10, 20, 30, 40);
        record("bounds " + Arrays.toString(com.vyx.kiv.r7kt.OS.Control_GetBounds(composite)));
        com.vyx.kiv.r7kt.OS.Widget_SetData(composite, new ServerPen("composite"));
        com.vyx.kiv.r7kt.OS.Control_SetVisible(composite, true);
        com.vyx.kiv.r7kt.OS.Control_SetVisible(shell, true);

        released = new CountDownLatch(1);
        EventLoop loop = new EventLoop(display);
        // A tap 10 pixels into the composite, which the client area puts 26
        // pixels down the screen.
        String posted = "posted " + OS.Display_PostPointerMoveEvent(display, 20, 26 + 30) + " "
                + OS.Display_PostPointerEvent(display, 1, 8) + " " + OS.Display_PostPointerEvent(display, 2, 8);
        boolean arrived = released.await(60, TimeUnit.SECONDS);
        record(posted + " | pen arrived " + arrived);
        loop.stop();

        OS.Clipboard_SetText("clip \u00fc");
        record("clipboard " + OS.Clipboard_GetText());
        record("device " + Arrays.toString(com.vyx.kiv.r7kt.OS.Device_GetBounds(display)) + " "
                + Arrays.toString(OS.Device_GetDPI(display)) + " " + OS.Device_GetDepth(display) + " "
                + (com.vyx.kiv.r7kt.OS.Device_GetTypefaces(display, true).length > 0));

        com.vyx.kiv.r7kt.OS.Widget_SetData(composite, null);
        com.vyx.kiv.r7kt.OS.Widget_Dispose(composite);
        com.vyx.kiv.r7kt.OS.Widget_Dispose(shell);
        com.vyx.kiv.r7kt.OS.Device_Dispose(display);
        synchronized (ServerApp.class) {
            return RECORD.toString();
        }
    }
}
