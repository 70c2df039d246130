package nativetest;

import com.vyx.kiv.eswt.OS;
import java.util.Arrays;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * A Java program of the toolkit: a display, a shell and a composite through the natives, an
 * event loop in a thread of its own that sleeps until pen input arrives, the clipboard and the
 * device queries, and everything disposed again. What it sees is recorded.
 */
public final class App {
    private static final StringBuilder RECORD = new StringBuilder();
    static final int PEN_EVENTS = 3;
    static volatile CountDownLatch pen;

    private App() {}

    static synchronized void record(String what) {
        if (RECORD.length() > 0) {
            RECORD.append(" | ");
        }
        RECORD.append(what);
    }

    static synchronized String takeRecord() {
        String record = RECORD.toString();
        RECORD.setLength(0);
        return record;
    }

    /** Runs the program; answers what it saw. */
    public static String run() throws InterruptedException {
        com.vyx.kiv.r7kt.OS.kivErrorHandler = (function, code, message) -> record("error " + function);
        int display = com.vyx.kiv.r7kt.OS.Display_New();
        com.vyx.kiv.r7kt.OS.Display_InitCallbacks(display, new Object());
        com.vyx.kiv.r7kt.OS.Display_RegisterCallback(display, 7, "nativetest/Widget", "pointer");
        int shell = com.vyx.kiv.r7kt.OS.Shell_New(display, 0);
        com.vyx.kiv.r7kt.OS.Shell_SetText(shell, "Title \u00e9");
        com.vyx.kiv.r7kt.OS.Shell_SetText(shell, null);
        int composite = OS.Composite_New(shell, 0x800);
        com.vyx.kiv.r7kt.OS.Control_SetBounds(composite, 10, 20, 30, 40);
        record("bounds " + Arrays.toString(com.vyx.kiv.r7kt.OS.Control_GetBounds(composite)));
        com.vyx.kiv.r7kt.OS.Widget_SetData(composite, new Widget("composite"));

        pen = new CountDownLatch(PEN_EVENTS);
        EventLoop loop = new EventLoop(display);
        StringBuilder posted = new StringBuilder("posted");
        for (int i = 0; i < PEN_EVENTS; ++i) {
            posted.append(' ').append(OS.Display_PostPointerEvent(display, 1, 8));
        }
        // The events run in the loop's thread meanwhile.
        boolean arrived = pen.await(60, TimeUnit.SECONDS);
        record(posted + " | pen arrived " + arrived);
        loop.stop();

        OS.Clipboard_SetText("clip \u00fc");
        record("clipboard " + OS.Clipboard_GetText());
        record("device " + Arrays.toString(com.vyx.kiv.r7kt.OS.Device_GetBounds(display)) + " "
                + Arrays.toString(OS.Device_GetDPI(display)) + " " + OS.Device_GetDepth(display) + " "
                + OS.Device_IsDirect(display) + " " + Arrays.toString(OS.Device_GetDirectPaletteMasks(display)));
        record("typefaces " + Arrays.toString(com.vyx.kiv.r7kt.OS.Device_GetTypefaces(display, true)) + " "
                + Arrays.toString(com.vyx.kiv.r7kt.OS.Device_GetTypefaceVariants(display, "Sans", false)));
        byte[] red = {1, 2};
        OS.Device_GetIndexedPalette(display, red, null, new byte[0]);
        record("platform " + OS.Platform_GetName() + " " + OS.Platform_GetCapability(4) + " "
                + Arrays.toString(OS.Display_GetInsets(display)) + " " + OS.Control_SetParent(composite, shell)
                + " " + OS.Display_PostKeyEvent(display, 1, 1005, '\u00e9'));

        com.vyx.kiv.r7kt.OS.Widget_SetData(composite, null);
        com.vyx.kiv.r7kt.OS.Widget_Dispose(composite);
        com.vyx.kiv.r7kt.OS.Widget_Dispose(shell);
        com.vyx.kiv.r7kt.OS.Device_Dispose(display);
        return takeRecord();
    }
}
