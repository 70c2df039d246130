import com.vyx.kiv.eswt.OS;

/**
 * A small program for the emulator: a shell titled "Hello" with a label, drawn at once, a press of
 * the emulator's screenshot button (the third pointer button), and everything disposed again,
 * which ends the program and shuts the launcher down.
 */
public final class Hello {
    private static final int SCREENSHOT_BUTTON = 32;

    private Hello() {}

    public static void main(String[] args) {
        int display = com.vyx.kiv.r7kt.OS.Display_New();
        int shell = com.vyx.kiv.r7kt.OS.Shell_New(display, 0);
        com.vyx.kiv.r7kt.OS.Shell_SetText(shell, "Hello");
        int label = OS.Label_New(shell, 0);
        OS.Label_SetText(label, "Hello from Java");
        com.vyx.kiv.r7kt.OS.Control_SetBounds(label, 10, 10, 200, 20);
        com.vyx.kiv.r7kt.OS.Control_SetVisible(label, true);
        com.vyx.kiv.r7kt.OS.Control_SetVisible(shell, true);
        OS.Control_Update(shell, true);
        // The press writes the screen where EMULATOR_SCREENSHOT says.
        OS.Display_PostPointerMoveEvent(display, 120, 160);
        OS.Display_PostPointerEvent(display, 1, SCREENSHOT_BUTTON);
        OS.Display_PostPointerEvent(display, 0, SCREENSHOT_BUTTON);
        System.out.println("hello: done");
        com.vyx.kiv.r7kt.OS.Widget_Dispose(label);
        com.vyx.kiv.r7kt.OS.Widget_Dispose(shell);
        com.vyx.kiv.r7kt.OS.Device_Dispose(display);
    }
}
