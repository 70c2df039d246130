package nativetest;

import com.vyx.kiv.eswt.OS;
import java.util.Arrays;
import java.util.Map;
import java.util.function.Function;
import java.util.function.IntConsumer;
import java.util.function.Supplier;

/**
 * Java cases of the widget, image, drawing and dialog natives against the real toolkit server,
 * each answering what it saw as text. Every case gets a display of its own with a shown shell
 * and, at the top left of its client area, a black composite of 60x30 to draw on; the drawing
 * is read back from the screen (Device_CopyArea into an image, then its pixels, one 5-6-5 value
 * each).
 */
public final class ServerCases {
    /** The composite's place on the screen: the shell's client area starts 26 pixels down. */
    static final int SCREEN_Y = 26;
    static final int WIDTH = 60;
    static final int HEIGHT = 30;
    static final int RED = 0xF800;
    static final int GREEN = 0x07E0;

    private ServerCases() {}

    /** One case's display, shell and composite. */
    static final class Stage {
        final int display;
        final int shell;
        final int composite;

        Stage() {
            display = com.vyx.kiv.r7kt.OS.Display_New();
            com.vyx.kiv.r7kt.OS.Display_InitCallbacks(display, new Object());
            shell = com.vyx.kiv.r7kt.OS.Shell_New(display, 0);
            composite = OS.Composite_New(shell, 0);
            com.vyx.kiv.r7kt.OS.Control_SetBounds(composite, 0, 0, WIDTH, HEIGHT);
            int black = colour(0, 0, 0);
            OS.Control_SetBackground(composite, black);
            com.vyx.kiv.r7kt.OS.Control_SetVisible(composite, true);
            com.vyx.kiv.r7kt.OS.Control_SetVisible(shell, true);
            OS.Control_Update(shell, true);
            com.vyx.kiv.r7kt.OS.Color_Dispose(black);
        }

        int colour(int red, int green, int blue) {
            return com.vyx.kiv.r7kt.OS.Color_New(display, red, green, blue);
        }

        /** A graphics context on the composite with this background (fill) and foreground (line) colour. */
        int graphics(int rgb) {
            int gc = com.vyx.kiv.r7kt.OS.Control_NewGraphics(composite);
            int colour = colour(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
            com.vyx.kiv.r7kt.OS.Graphics_SetBackground(gc, colour);
            com.vyx.kiv.r7kt.OS.Graphics_SetForeground(gc, colour);
            com.vyx.kiv.r7kt.OS.Color_Dispose(colour);
            return gc;
        }

        /** The composite as the screen shows it. */
        int[] screen() {
            int image = com.vyx.kiv.r7kt.OS.Image_NewFromSize(display, WIDTH, HEIGHT, 0xFF000000);
            OS.Device_CopyArea(display, image, 0, SCREEN_Y, WIDTH, HEIGHT);
            int[] pixels = OS.Image_GetPixelsHighColor(image);
            com.vyx.kiv.r7kt.OS.Image_Dispose(image);
            return pixels;
        }

        void dispose() {
            com.vyx.kiv.r7kt.OS.Widget_Dispose(composite);
            com.vyx.kiv.r7kt.OS.Widget_Dispose(shell);
            com.vyx.kiv.r7kt.OS.Device_Dispose(display);
        }
    }

    /** How many pixels of the composite have this value, and the box they span. */
    static String covered(int[] pixels, int value) {
        int count = 0;
        int left = WIDTH;
        int top = HEIGHT;
        int right = -1;
        int bottom = -1;
        for (int i = 0; i < pixels.length; ++i) {
            if (pixels[i] != value) {
                continue;
            }
            ++count;
            left = Math.min(left, i % WIDTH);
            right = Math.max(right, i % WIDTH);
            top = Math.min(top, i / WIDTH);
            bottom = Math.max(bottom, i / WIDTH);
        }
        return count == 0 ? "0" : count + " from " + left + "," + top + " to " + right + "," + bottom;
    }

    /** A real image of 3 by 2 pixels of 24 bits from ints. */
    private static int intImage() {
        return com.vyx.kiv.r7kt.OS.Image_NewFromIntData(0, 3, 2,
                new int[] {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0}, 24, 0, 255, null);
    }

    /** A palette read into arrays of 2, 5 and 3 entries from an image of 16 greys. */
    private static String shortPalette() {
        byte[] levels = new byte[16];
        for (int i = 0; i < 16; ++i) {
            levels[i] = (byte) (i * 17);
        }
        int image = com.vyx.kiv.r7kt.OS.Image_NewFromByteData(0, 2, 1, new byte[] {0x12, 0, 0, 0}, 4, 4, levels,
                levels.clone(), levels.clone(), 16, -1);
        byte[] red = new byte[2];
        byte[] green = new byte[5];
        byte[] blue = new byte[3];
        OS.Image_GetIndexedPalette(image, red, green, blue);
        com.vyx.kiv.r7kt.OS.Image_Dispose(image);
        return (image != 0) + " " + Arrays.toString(red) + " " + Arrays.toString(green) + " " + Arrays.toString(blue);
    }

    private static String xorTwice(Stage stage) {
        int red = stage.graphics(0xFF0000);
        com.vyx.kiv.r7kt.OS.Graphics_FillRectangle(red, 4, 4, 10, 6);
        int[] before = stage.screen();
        int white = stage.graphics(0xFFFFFF);
        OS.Graphics_SetXORMode(white, true);
        com.vyx.kiv.r7kt.OS.Graphics_FillRectangle(white, 0, 0, 20, 20);
        int[] once = stage.screen();
        com.vyx.kiv.r7kt.OS.Graphics_FillRectangle(white, 0, 0, 20, 20);
        int[] twice = stage.screen();
        com.vyx.kiv.r7kt.OS.Graphics_Dispose(white);
        com.vyx.kiv.r7kt.OS.Graphics_Dispose(red);
        return "once " + covered(once, 0xFFFF) + " and " + covered(once, 0xF800 ^ 0xFFFF) + ", twice restored "
                + Arrays.equals(before, twice);
    }

    /** The file dialog of the stage's shell, opened; its answers. */
    private static String fileDialog(Stage stage) {
        int dialog = OS.FileDialog_New(stage.shell, 0);
        OS.FileDialog_SetTitle(dialog, "Pick");
        boolean chosen = OS.FileDialog_Open(dialog);
        String answers = chosen + " " + Arrays.toString(OS.FileDialog_GetFileNames(dialog)) + " "
                + OS.FileDialog_GetFilterPath(dialog);
        com.vyx.kiv.r7kt.OS.Widget_Dispose(dialog);
        return answers;
    }

    /** A drawing of one colour on the stage: what of the composite shows that colour. */
    private static String drawn(Stage stage, int rgb, int value, IntConsumer draw) {
        int gc = stage.graphics(rgb);
        draw.accept(gc);
        com.vyx.kiv.r7kt.OS.Graphics_Dispose(gc);
        return covered(stage.screen(), value);
    }

    /** Cases of images alone, which need no display. */
    private static final Map<String, Supplier<String>> NO_STAGE = Map.ofEntries(
            Map.entry("IntDataImage", () -> {
                int image = intImage();
                String pixels = Arrays.toString(OS.Image_GetPixelsHighColor(image));
                com.vyx.kiv.r7kt.OS.Image_Dispose(image);
                return pixels;
            }),
            Map.entry("EmptyImageLowColor", () -> {
                int image = com.vyx.kiv.r7kt.OS.Image_NewFromByteData(0, 0, 1, new byte[0], 4, 8, null, null, null,
                        0, -1);
                String pixels = (image != 0) + " " + Arrays.toString(OS.Image_GetPixelsLowColor(image));
                com.vyx.kiv.r7kt.OS.Image_Dispose(image);
                return pixels;
            }),
            Map.entry("ShortPaletteArrays", ServerCases::shortPalette),
            Map.entry("MissingFile", () -> "" + OS.Image_NewFromFile(0, "missing.png")));

    private static final Map<String, Function<Stage, String>> CASES = Map.ofEntries(
            Map.entry("AdjustableSetGet", stage -> {
                int bar = OS.Scrollbar_New(stage.shell);
                OS.Adjustable_SetMaximum(bar, 100);
                OS.Adjustable_SetValue(bar, 42);
                String value = OS.Adjustable_GetValue(bar) + " of " + OS.Adjustable_GetMaximum(bar);
                com.vyx.kiv.r7kt.OS.Widget_Dispose(bar);
                return value;
            }),
            Map.entry("ListSelection", stage -> {
                int list = OS.List_New(stage.shell, 0);
                OS.List_SetMultipleMode(list, true);
                for (int i = 0; i < 4; ++i) {
                    OS.List_Add(list, "item " + i, i);
                }
                int[] none = OS.List_GetSelectionIndices(list);
                OS.List_SelectIndices(list, new int[] {3, 1}, 2);
                String indices = none.length + " " + Arrays.toString(none) + " then "
                        + Arrays.toString(OS.List_GetSelectionIndices(list));
                com.vyx.kiv.r7kt.OS.Widget_Dispose(list);
                return indices;
            }),
            Map.entry("ComboNullText", stage -> {
                int combo = OS.Combo_New(stage.shell, 0);
                OS.Combo_SetText(combo, "before");
                OS.Combo_SetText(combo, null);
                String text = "'" + OS.Combo_GetText(combo) + "'";
                com.vyx.kiv.r7kt.OS.Widget_Dispose(combo);
                return text;
            }),
            Map.entry("TextAreaCountsAndSelects", stage -> {
                int area = OS.TextArea_New(stage.shell, 0);
                OS.AbstractTextComponent_SetText(area, "abc\nde");
                OS.AbstractTextComponent_SetSelection(area, 5, 1);
                String text = OS.AbstractTextComponent_GetCharCount(area) + " "
                        + Arrays.toString(OS.AbstractTextComponent_GetSelection(area)) + " '"
                        + OS.AbstractTextComponent_GetSelectionText(area).replace("\n", "\\n") + "'";
                com.vyx.kiv.r7kt.OS.Widget_Dispose(area);
                return text;
            }),
            Map.entry("MenuItemNullAccelerator", stage -> {
                int bar = OS.MenuBar_New(stage.shell);
                int item = OS.PushMenuItem_New(bar, 0);
                OS.LabeledMenuItem_SetText(item, "Open", null);
                OS.LabeledMenuItem_SetText(item, null, null);
                com.vyx.kiv.r7kt.OS.Widget_Dispose(item);
                com.vyx.kiv.r7kt.OS.Widget_Dispose(bar);
                return "set " + (item != 0);
            }),
            Map.entry("FileDialog", ServerCases::fileDialog),
            Map.entry("FileDialogUnanswered", ServerCases::fileDialog),
            Map.entry("MessageBox", stage -> "" + OS.MessageBox_Open(stage.shell, 0x1000, "Title", "Message")),
            // Pixels of the composite, read back from the screen.
            Map.entry("FillCoversItsRectangle", stage -> drawn(stage, 0xFF0000, RED,
                    gc -> com.vyx.kiv.r7kt.OS.Graphics_FillRectangle(gc, 4, 4, 10, 6))),
            Map.entry("LineCoversBothEnds", stage -> drawn(stage, 0x00FF00, GREEN,
                    gc -> com.vyx.kiv.r7kt.OS.Graphics_DrawLine(gc, 2, 2, 9, 2))),
            Map.entry("PolygonOfTheLargestX", stage -> drawn(stage, 0x00FF00, GREEN,
                    gc -> com.vyx.kiv.r7kt.OS.Graphics_DrawPolygon(gc, new int[] {2, 2, 0x7FFFFFFF, 2, 2, 8}, 6))
                    + " | " + drawn(stage, 0x00FF00, GREEN, gc -> com.vyx.kiv.r7kt.OS.Graphics_FillPolygon(gc,
                    new int[] {2, 2, 0x7FFFFFFF, 2, 2, 8}, 6))),
            Map.entry("PolylineOfTheLargestX", stage -> drawn(stage, 0x00FF00, GREEN,
                    gc -> com.vyx.kiv.r7kt.OS.Graphics_DrawPolyline(gc, new int[] {2, 2, 0x7FFFFFFF, 2}, 4))),
            Map.entry("XorTwiceRestores", ServerCases::xorTwice),
            Map.entry("IntDataBlitsIn565", stage -> {
                int image = com.vyx.kiv.r7kt.OS.Image_NewFromIntData(stage.display, 2, 1, new int[] {0x7BEF, 0x1234},
                        16, -1, -1, null);
                int gc = com.vyx.kiv.r7kt.OS.Control_NewGraphics(stage.composite);
                com.vyx.kiv.r7kt.OS.Graphics_DrawImage(gc, image, 3, 1);
                com.vyx.kiv.r7kt.OS.Graphics_Dispose(gc);
                int[] screen = stage.screen();
                com.vyx.kiv.r7kt.OS.Image_Dispose(image);
                return Integer.toHexString(screen[WIDTH + 3]) + " " + Integer.toHexString(screen[WIDTH + 4]) + " "
                        + Integer.toHexString(screen[WIDTH + 5]);
            }),
            Map.entry("DisposedContextDrawsNothing", stage -> drawn(stage, 0xFF0000, RED, gc -> {
                com.vyx.kiv.r7kt.OS.Graphics_Dispose(gc);
                com.vyx.kiv.r7kt.OS.Graphics_FillRectangle(gc, 0, 0, 10, 10);
            })));

    /**
     * Runs the case of this name on a stage of its own; answers what it saw, after the toolkit
     * errors that reached the error handler.
     */
    public static String run(String aName) {
        StringBuilder errors = new StringBuilder();
        com.vyx.kiv.r7kt.OS.kivErrorHandler = (function, code, message) ->
                errors.append(function).append(' ').append(code).append(' ').append(message).append(" | ");
        Supplier<String> plain = NO_STAGE.get(aName);
        if (plain != null) {
            String seen = plain.get();
            return errors + seen;
        }
        Function<Stage, String> c = CASES.get(aName);
        if (c == null) {
            return "no case " + aName;
        }
        Stage stage = new Stage();
        try {
            String seen = c.apply(stage);
            return errors + seen;
        } finally {
            stage.dispose();
        }
    }
}
