package nativetest;

import com.vyx.kiv.eswt.OS;

/**
 * The main class of the natives' benchmark on the real server: a shown shell with a shown list of two rows in view,
 * and images of SIDE x SIDE pixels with a graphics context on one of the screen's mode.
 */
public final class ServerBench {
    public static final int SIDE = 1024;

    public static int display;
    public static int shell;
    public static int list;
    public static int target;
    public static int gc;
    public static int decoded;
    public static int sameMode;
    public static int transparent;

    private ServerBench() {}

    private static native void run();

    public static void main(String[] args) {
        run();
    }

    /** The display, the shell and its list, all shown. */
    public static void stage() {
        display = com.vyx.kiv.r7kt.OS.Display_New();
        com.vyx.kiv.r7kt.OS.Display_InitCallbacks(display, new Object());
        shell = com.vyx.kiv.r7kt.OS.Shell_New(display, 0);
        list = OS.List_New(shell, 0);
        com.vyx.kiv.r7kt.OS.Control_SetBounds(list, 0, 0, 240, 50);
        com.vyx.kiv.r7kt.OS.Control_SetVisible(list, true);
        com.vyx.kiv.r7kt.OS.Control_SetVisible(shell, true);
        OS.Control_Update(shell, true);
    }

    /**
     * The drawing target (an image of the screen's mode with a graphics context), the PNG decoded, an opaque image of
     * the target's mode and a transparent one.
     */
    public static void images(byte[] png) {
        target = com.vyx.kiv.r7kt.OS.Image_NewFromSize(display, SIDE, SIDE, 0xFF000000);
        gc = com.vyx.kiv.r7kt.OS.Image_NewGraphics(target);
        int colour = com.vyx.kiv.r7kt.OS.Color_New(display, 0x33, 0x66, 0x99);
        com.vyx.kiv.r7kt.OS.Graphics_SetBackground(gc, colour);
        com.vyx.kiv.r7kt.OS.Color_Dispose(colour);
        decoded = com.vyx.kiv.r7kt.OS.Image_NewFromFileData(display, png, png.length);
        sameMode = com.vyx.kiv.r7kt.OS.Image_NewFromSize(display, SIDE, SIDE, 0xFF336699);
        transparent = com.vyx.kiv.r7kt.OS.Image_NewFromSize(display, SIDE, SIDE, 0x00336699);
    }

    public static void dispose() {
        com.vyx.kiv.r7kt.OS.Graphics_Dispose(gc);
        for (int image : new int[] {target, decoded, sameMode, transparent}) {
            com.vyx.kiv.r7kt.OS.Image_Dispose(image);
        }
        com.vyx.kiv.r7kt.OS.Widget_Dispose(shell);
        com.vyx.kiv.r7kt.OS.Device_Dispose(display);
    }
}
