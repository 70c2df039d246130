package nativetest;

import com.vyx.kiv.eswt.OS;
import java.util.Map;
import java.util.function.Supplier;

/**
 * Java cases of the widget, image, drawing, menu and dialog natives, each answering what it
 * saw as text: results, or the simple name of the exception a native threw. The test runs
 * them by name and compares the text and the requests that reached the toolkit.
 */
public final class Cases {
    /** Handles the test's toolkit answers for. */
    static final int WIDGET = 0x7000;
    static final int GC = 0x7800;
    /** No image: the natives that refuse their input never use it. */
    static final int NO_IMAGE = 0x7770;

    private Cases() {}

    private static String thrown(Runnable aCall) {
        try {
            aCall.run();
            return "none";
        } catch (RuntimeException | Error e) {
            return e.getClass().getSimpleName();
        }
    }

    private static final Map<String, Supplier<String>> CASES = Map.ofEntries(
            Map.entry("MenuItemNullAccelerator", () -> {
                OS.LabeledMenuItem_SetText(WIDGET, "Open", null);
                return "set";
            }),
            Map.entry("LoneSurrogateLabel", () -> {
                OS.Button_SetLabel(WIDGET, "a\ud800z\udc00");
                return "set";
            }),
            Map.entry("HandlesOf0", () -> OS.Adjustable_GetValue(0) + " " + OS.Combo_GetText(0) + " "
                    + OS.List_GetSelectionIndices(0) + " " + OS.FileDialog_Open(0) + " "
                    + OS.AbstractTextComponent_GetText(0) + " " + OS.Image_GetPixelsHighColor(0)),
            // Input the natives refuse before anything reaches the toolkit.
            Map.entry("PolygonPastTheEnd",
                    () -> thrown(() -> com.vyx.kiv.r7kt.OS.Graphics_DrawPolygon(GC, new int[4], 6))),
            Map.entry("PolylineNegative",
                    () -> thrown(() -> com.vyx.kiv.r7kt.OS.Graphics_DrawPolyline(GC, new int[4], -2))),
            Map.entry("FillPolygonNull",
                    () -> thrown(() -> com.vyx.kiv.r7kt.OS.Graphics_FillPolygon(GC, null, 2))),
            Map.entry("PolygonFits", () -> thrown(() -> com.vyx.kiv.r7kt.OS.Graphics_DrawPolygon(GC, new int[4], 4))),
            // A polygon with an x of the largest int is not drawn; a polyline is.
            Map.entry("PolygonOfTheLargestX", () -> thrown(() -> com.vyx.kiv.r7kt.OS.Graphics_FillPolygon(GC,
                    new int[] {0, 0, 0x7FFFFFFF, 5, 3, 3}, 6))),
            Map.entry("PolylineOfTheLargestX", () -> thrown(() -> com.vyx.kiv.r7kt.OS.Graphics_DrawPolyline(GC,
                    new int[] {0, 0, 0x7FFFFFFF, 5, 3, 3}, 6))),
            Map.entry("SelectIndicesPastTheEnd",
                    () -> thrown(() -> OS.List_SelectIndices(WIDGET, new int[] {1}, 2))),
            Map.entry("SoundNegative", () -> thrown(() -> OS.Sound_Play(WIDGET, new byte[4], -1, 1))),
            Map.entry("SoundPastTheEnd", () -> thrown(() -> OS.Sound_Play(WIDGET, new byte[4], 5, 1))),
            Map.entry("FileDataNull",
                    () -> thrown(() -> com.vyx.kiv.r7kt.OS.Image_NewFromFileData(0, null, 3))),
            Map.entry("ByteDataShort", () -> thrown(() -> com.vyx.kiv.r7kt.OS.Image_NewFromByteData(0, 3, 2,
                    new byte[6], 4, 8, null, null, null, 0, -1))),
            Map.entry("ByteDataPaletteShort", () -> thrown(() -> com.vyx.kiv.r7kt.OS.Image_NewFromByteData(0, 3,
                    2, new byte[7], 4, 8, new byte[4], new byte[3], new byte[4], 4, -1))),
            Map.entry("IntDataPastAnInt", () -> thrown(() -> com.vyx.kiv.r7kt.OS.Image_NewFromIntData(0, 65536,
                    65537, new int[16], 24, 0, 255, null))),
            Map.entry("IntDataAlphaShort", () -> thrown(() -> com.vyx.kiv.r7kt.OS.Image_NewFromIntData(0, 3, 2,
                    new int[6], 32, 0, 255, new byte[5]))),
            // Handle 0: the rule holds, and the C function refuses the handle.
            Map.entry("RgbNegativeScanFits", () -> thrown(() -> com.vyx.kiv.r7kt.OS.Image_GetRGB(0, 0, 0, 3, 2,
                    3, -3, new int[6]))),
            Map.entry("RgbNegativeScanBeforeTheStart", () -> thrown(() -> com.vyx.kiv.r7kt.OS.Image_GetRGB(
                    NO_IMAGE, 0, 0, 3, 2, 2, -3, new int[6]))),
            Map.entry("RgbNull", () -> thrown(() -> com.vyx.kiv.r7kt.OS.Image_GetRGB(NO_IMAGE, 0, 0, 3, 2, 0, 3,
                    null))),
            Map.entry("PaletteNull", () -> thrown(() -> OS.Image_GetIndexedPalette(NO_IMAGE, new byte[2], null,
                    new byte[2]))));

    /**
     * Runs the case of this name; answers what it saw, after the toolkit errors that reached the
     * error handler.
     */
    public static String run(String aName) {
        Supplier<String> c = CASES.get(aName);
        if (c == null) {
            return "no case " + aName;
        }
        StringBuilder errors = new StringBuilder();
        com.vyx.kiv.r7kt.OS.kivErrorHandler = (function, code, message) ->
                errors.append(function).append(' ').append(code).append(' ').append(message).append(" | ");
        String seen = c.get();
        return errors + seen;
    }
}
