package nativetest;

import com.vyx.kiv.eswt.OS;

/**
 * A program's exit: its "Exit" button's selection listener disposes the button, the shell and
 * the display from inside the event loop, and the loop ends. The thread then makes a display of
 * its own again.
 */
public final class ExitApp {
    private static volatile boolean exited;
    private static int display;
    private static int shell;
    private static int button;

    /** The button's listener, registered as the selection callback. */
    public void selected() {
        com.vyx.kiv.r7kt.OS.Widget_SetData(button, null);
        com.vyx.kiv.r7kt.OS.Widget_Dispose(button);
        com.vyx.kiv.r7kt.OS.Widget_Dispose(shell);
        com.vyx.kiv.r7kt.OS.Device_Dispose(display);
        exited = true;
    }

    /** Runs the program; answers what it saw. */
    public static String run() {
        exited = false;
        display = com.vyx.kiv.r7kt.OS.Display_New();
        com.vyx.kiv.r7kt.OS.Display_InitCallbacks(display, new Object());
        com.vyx.kiv.r7kt.OS.Display_RegisterCallback(display, 0, "nativetest/ExitApp", "selected");
        shell = com.vyx.kiv.r7kt.OS.Shell_New(display, 0);
        button = OS.PushButton_New(shell, 0);
        com.vyx.kiv.r7kt.OS.Control_SetBounds(button, 10, 10, 100, 40);
        com.vyx.kiv.r7kt.OS.Widget_SetData(button, new ExitApp());
        com.vyx.kiv.r7kt.OS.Control_SetVisible(button, true);
        com.vyx.kiv.r7kt.OS.Control_SetVisible(shell, true);
        // A tap on the button, which the client area puts 26 pixels down the screen.
        OS.Display_PostPointerMoveEvent(display, 60, 26 + 30);
        OS.Display_PostPointerEvent(display, 1, 8);
        OS.Display_PostPointerEvent(display, 2, 8);
        int shown = display;
        while (!exited) {
            if (!com.vyx.kiv.r7kt.OS.Display_ReadAndDispatch(shown)) {
                com.vyx.kiv.r7kt.OS.Display_Sleep(shown);
            }
        }
        int again = com.vyx.kiv.r7kt.OS.Display_New();
        boolean made = again != 0;
        com.vyx.kiv.r7kt.OS.Device_Dispose(again);
        return "exited " + exited + ", a new display " + made;
    }
}
