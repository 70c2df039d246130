package demo;

import com.vyx.kiv.eswt.OS;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * The bundled Java program that the launcher runs: a display, a shell with a title and a
 * composite, scripted pen and key input through the display's input synthesis, and the events
 * that reach Java printed one a line; then a press of the emulator's screenshot button and
 * everything is disposed and the program returns, which shuts the launcher down.
 */
public final class Demo {
    /** The pen going down and up on the composite. */
    private static final int EXPECTED_EVENTS = 2;
    private static final CountDownLatch EVENTS = new CountDownLatch(EXPECTED_EVENTS);
    private static volatile boolean done;
    /** System colours 1 (highlight background) and 5 (control text). */
    private static final int SHELL_COLOUR = 1;
    private static final int COMPOSITE_COLOUR = 5;
    /** The third pointer button: the emulator's screenshot button. */
    private static final int SCREENSHOT_BUTTON = 32;

    private Demo() {}

    static void print(String line) {
        System.out.println("demo: " + line);
        System.out.flush();
    }

    /** The Java side of one widget: what its events bring. */
    public static final class Receiver {
        private final String name;

        Receiver(String name) {
            this.name = name;
        }

        public void pointer(int type, int x, int y, int button, int modifiers) {
            print("event " + name + " pointer type=" + type + " x=" + x + " y=" + y + " button=" + button);
            if (type == 1 || type == 2) {
                EVENTS.countDown();
            }
        }

        public boolean key(int type, char character, int keycode, int modifiers) {
            print("event " + name + " key type=" + type + " keycode=" + keycode + " character=" + (int) character);
            return true;
        }

        public void shell(int event) {
            print("event " + name + " shell " + event);
        }

        public void focus(int type) {
            print("event " + name + " focus " + type);
        }
    }

    public static void main(String[] args) throws InterruptedException {
        com.vyx.kiv.r7kt.OS.kivErrorHandler = (function, code, message) ->
                print("error " + function + " " + code + " " + message);
        int display = com.vyx.kiv.r7kt.OS.Display_New();
        com.vyx.kiv.r7kt.OS.Display_InitCallbacks(display, new Object());
        com.vyx.kiv.r7kt.OS.Display_RegisterCallback(display, 2, "demo/Demo$Receiver", "shell");
        com.vyx.kiv.r7kt.OS.Display_RegisterCallback(display, 5, "demo/Demo$Receiver", "key");
        com.vyx.kiv.r7kt.OS.Display_RegisterCallback(display, 7, "demo/Demo$Receiver", "pointer");
        com.vyx.kiv.r7kt.OS.Display_RegisterCallback(display, 9, "demo/Demo$Receiver", "focus");

        int shell = com.vyx.kiv.r7kt.OS.Shell_New(display, 0);
        com.vyx.kiv.r7kt.OS.Widget_SetData(shell, new Receiver("shell"));
        com.vyx.kiv.r7kt.OS.Shell_SetText(shell, "KIV Demo");
        int composite = OS.Composite_New(shell, 0x800);
        com.vyx.kiv.r7kt.OS.Widget_SetData(composite, new Receiver("composite"));
        com.vyx.kiv.r7kt.OS.Control_SetBounds(composite, 20, 40, 200, 120);
        // Two of the toolkit's system colours, so that the screenshot shows
        // where the shell and the composite are.
        OS.Control_SetBackground(shell, OS.Display_GetSystemColor(display, SHELL_COLOUR));
        OS.Control_SetBackground(composite, OS.Display_GetSystemColor(display, COMPOSITE_COLOUR));
        com.vyx.kiv.r7kt.OS.Control_SetVisible(shell, true);
        print("shell and composite shown");
        print(String.format("background shell=%06x composite=%06x", OS.Control_GetBackgroundRGB(shell),
                OS.Control_GetBackgroundRGB(composite)));

        Thread loop = new Thread(() -> {
            while (!done) {
                if (!com.vyx.kiv.r7kt.OS.Display_ReadAndDispatch(display)) {
                    com.vyx.kiv.r7kt.OS.Display_Sleep(display);
                }
            }
        }, "event loop");
        loop.start();

        // The pen over the composite, down and up; then the key 'a'.
        print("posted move " + OS.Display_PostPointerMoveEvent(display, 100, 100));
        print("posted press " + OS.Display_PostPointerEvent(display, 1, 8));
        print("posted release " + OS.Display_PostPointerEvent(display, 0, 8));
        print("posted key down " + OS.Display_PostKeyEvent(display, 1, 0, 'a'));
        print("posted key up " + OS.Display_PostKeyEvent(display, 0, 0, 'a'));
        boolean arrived = EVENTS.await(120, TimeUnit.SECONDS);
        print(arrived ? "all events arrived" : "events missing: " + EVENTS.getCount());
        // What the key brings (only a focused control gets keys) comes after.
        Thread.sleep(500);
        // The emulator's screenshot button writes the screen as it is now
        // (where EMULATOR_SCREENSHOT says), with the shell and the composite
        // drawn first.
        OS.Control_Update(shell, true);
        print("posted screenshot press " + OS.Display_PostPointerEvent(display, 1, SCREENSHOT_BUTTON));
        print("posted screenshot release " + OS.Display_PostPointerEvent(display, 0, SCREENSHOT_BUTTON));

        done = true;
        com.vyx.kiv.r7kt.OS.Display_Wake(display);
        loop.join();
        com.vyx.kiv.r7kt.OS.Widget_SetData(composite, null);
        com.vyx.kiv.r7kt.OS.Widget_SetData(shell, null);
        com.vyx.kiv.r7kt.OS.Widget_Dispose(composite);
        com.vyx.kiv.r7kt.OS.Widget_Dispose(shell);
        com.vyx.kiv.r7kt.OS.Device_Dispose(display);
        print("done");
    }
}
