package demo;

import com.vyx.kiv.eswt.OS;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.TimeUnit;

/**
 * The bundled Java program that the launcher runs: a display and a shell holding one widget of
 * each family (buttons of four kinds, a label, a separator, a list, a choice, a combo, a text
 * field and area, a scroll bar, menus) and a composite that it draws on (a fill, a line, a polygon
 * and a polyline, XOR, images made from ints, from bytes and from a PNG file). The pen and the
 * keys then work the widgets through the display's input synthesis: a tap on the push button,
 * on the check box and on a list row, a tap on the text field and a word typed into it, a tap on
 * the scroll bar's arrow. A message box and a file dialog (answered by the run's script) follow.
 * What the widgets answer and the events that reach Java are printed one a line; each input
 * step waits for the event that ends it, so the lines come in the same order on every run. The
 * emulator's screenshot button writes the screen three times: after the drawing, after the second
 * XOR has put the drawing back, and with the menu bar's File menu opened by a tap on its title in
 * the title strip, whose Open item a tap then chooses. Then everything is disposed and the program
 * returns, which shuts the launcher down.
 */
public final class Demo {
    /** System colours 1 (highlight background) and 5 (control text). */
    private static final int SHELL_COLOUR = 1;
    private static final int COMPOSITE_COLOUR = 5;
    /** The third pointer button: the emulator's screenshot button. */
    private static final int SCREENSHOT_BUTTON = 32;
    /** The client area starts this far down the screen. */
    private static final int CLIENT_TOP = 26;
    /** Where the composite sits in the shell. */
    static final int COMPOSITE_X = 4;
    static final int COMPOSITE_Y = 4;
    /** The PNG file of four coloured quadrants that the build puts beside the program. */
    private static final String PICTURE = "Z:\\Resource\\Java\\quadrants.png";
    private static final long EVENT_WAIT_SECONDS = 120;
    /**
     * The title strip above the client area: its commands end this far from the screen's right
     * edge, with this gap between two.
     */
    private static final int TITLE_RIGHT = 236;
    private static final int TITLE_GAP = 8;
    /** The File menu's Open item, which the program chooses from the screen. */
    private static int openItem;

    private static volatile boolean done;
    /** The events seen so far, and how many of them the program has waited past. */
    private static final List<String> EVENTS = new ArrayList<>();
    private static int awaited;

    private Demo() {}

    static void print(String line) {
        System.out.println("demo: " + line);
        System.out.flush();
    }

    static void event(String line) {
        print("event " + line);
        synchronized (EVENTS) {
            EVENTS.add(line);
            EVENTS.notifyAll();
        }
    }

    /** Waits until this event has come after the one waited for last. */
    static void await(String line) throws InterruptedException {
        long end = System.nanoTime() + TimeUnit.SECONDS.toNanos(EVENT_WAIT_SECONDS);
        synchronized (EVENTS) {
            while (true) {
                int at = EVENTS.subList(awaited, EVENTS.size()).indexOf(line);
                if (at >= 0) {
                    awaited += at + 1;
                    return;
                }
                long left = end - System.nanoTime();
                if (left <= 0) {
                    print("missing event " + line);
                    return;
                }
                EVENTS.wait(Math.max(1, TimeUnit.NANOSECONDS.toMillis(left)));
            }
        }
    }

    /** The Java side of one widget: what its events bring. */
    public static final class Receiver {
        private final String name;
        /** Keys that Java leaves to the platform control, which then takes them as typed. */
        private final boolean leavesKeys;

        Receiver(String name, boolean leavesKeys) {
            this.name = name;
            this.leavesKeys = leavesKeys;
        }

        public void button() {
            event(name + " selected");
        }

        public void list(int index, int type) {
            event(name + " list index=" + index + " type=" + type);
        }

        public void shell(int event) {
            event(name + " shell " + event);
        }

        public void scrollbar(int value, int action) {
            event(name + " scroll value=" + value + " action=" + action);
        }

        public void choice(int index) {
            event(name + " choice " + index);
        }

        public boolean key(int type, char character, int keycode, int modifiers) {
            event(name + " key type=" + type + " keycode=" + keycode + " character=" + (int) character);
            return !leavesKeys;
        }

        public void modified() {
            event(name + " modified");
        }

        public void pointer(int type, int x, int y, int button, int modifiers) {
            event(name + " pointer type=" + type + " x=" + x + " y=" + y + " button=" + button);
        }

        public void menu(int modifiers) {
            event(name + " menu " + modifiers);
        }

        public void focus(int type) {
            event(name + " focus " + type);
        }

        public void combo(int type) {
            event(name + " combo " + type);
        }
    }

    /** The callbacks of every event the widgets post, paint events left out. */
    private static void registerCallbacks(int display) {
        String[][] callbacks = {{"0", "button"}, {"1", "list"}, {"2", "shell"}, {"3", "scrollbar"}, {"4", "choice"},
            {"5", "key"}, {"6", "modified"}, {"7", "pointer"}, {"8", "menu"}, {"9", "focus"}, {"14", "combo"}};
        for (String[] callback : callbacks) {
            com.vyx.kiv.r7kt.OS.Display_RegisterCallback(display, Integer.parseInt(callback[0]), "demo/Demo$Receiver",
                    callback[1]);
        }
    }

    /** Every widget made, for the events and the dispose at the end. */
    private static final List<Integer> WIDGETS = new ArrayList<>();

    private static int widget(int handle, String name, boolean leavesKeys, int x, int y, int width, int height) {
        com.vyx.kiv.r7kt.OS.Widget_SetData(handle, new Receiver(name, leavesKeys));
        com.vyx.kiv.r7kt.OS.Control_SetBounds(handle, x, y, width, height);
        com.vyx.kiv.r7kt.OS.Control_SetVisible(handle, true);
        WIDGETS.add(handle);
        return handle;
    }

    private static int widget(int handle, String name, int x, int y, int width, int height) {
        return widget(handle, name, false, x, y, width, height);
    }

    /** The pen down and up at a point of the screen. */
    static void tap(int display, int x, int y) {
        print("input tap " + x + "," + y);
        refused(OS.Display_PostPointerMoveEvent(display, x, y) && OS.Display_PostPointerEvent(display, 1, 8)
                && OS.Display_PostPointerEvent(display, 0, 8));
    }

    /** Input is announced before it is posted: its events may come at once. */
    private static void refused(boolean posted) {
        if (!posted) {
            print("input refused");
        }
    }

    /** The keys of a text, each down and up. */
    static void type(int display, String text) {
        print("input type '" + text + "'");
        for (char c : text.toCharArray()) {
            refused(OS.Display_PostKeyEvent(display, 1, 0, c) && OS.Display_PostKeyEvent(display, 0, 0, c));
        }
    }

    /** The screenshot button pressed over a point of the screen. */
    static void screenshot(int display, int x, int y) {
        print("input screenshot at " + x + "," + y);
        refused(OS.Display_PostPointerMoveEvent(display, x, y)
                && OS.Display_PostPointerEvent(display, 1, SCREENSHOT_BUTTON)
                && OS.Display_PostPointerEvent(display, 0, SCREENSHOT_BUTTON));
    }

    private static int colour(int display, int rgb) {
        return com.vyx.kiv.r7kt.OS.Color_New(display, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
    }

    /**
     * Draws on the composite, in its own coordinates: a red fill of 10x6 at (4, 4); a green line
     * from (20, 4) to (29, 4), both end points painted, and a polyline from (20, 20) to (29, 20);
     * a polygon at row 56 with an x
     * of the largest int, which is not drawn, and the same points as a polyline at row 58, which
     * is; the three
     * images at (60, 4), (80, 4) and (100, 4); and a white XOR fill of 20x8 at (8, 6) over the red
     * fill's corner. Answers the graphics context, for the second XOR.
     */
    static int draw(int display, int composite, int[] images) {
        int gc = com.vyx.kiv.r7kt.OS.Control_NewGraphics(composite);
        int red = colour(display, 0xFF0000);
        int green = colour(display, 0x00FF00);
        int white = colour(display, 0xFFFFFF);
        com.vyx.kiv.r7kt.OS.Graphics_SetBackground(gc, red);
        com.vyx.kiv.r7kt.OS.Graphics_FillRectangle(gc, 4, 4, 10, 6);
        com.vyx.kiv.r7kt.OS.Graphics_SetForeground(gc, green);
        com.vyx.kiv.r7kt.OS.Graphics_DrawLine(gc, 20, 4, 29, 4);
        com.vyx.kiv.r7kt.OS.Graphics_DrawPolyline(gc, new int[] {20, 20, 29, 20}, 4);
        com.vyx.kiv.r7kt.OS.Graphics_DrawPolygon(gc, new int[] {40, 56, 0x7FFFFFFF, 56}, 4);
        com.vyx.kiv.r7kt.OS.Graphics_DrawPolyline(gc, new int[] {40, 58, 0x7FFFFFFF, 58}, 4);
        for (int i = 0; i < images.length; ++i) {
            com.vyx.kiv.r7kt.OS.Graphics_DrawImage(gc, images[i], 60 + 20 * i, 4);
        }
        xor(gc, white);
        for (int c : new int[] {red, green, white}) {
            com.vyx.kiv.r7kt.OS.Color_Dispose(c);
        }
        return gc;
    }

    static void xor(int gc, int colour) {
        OS.Graphics_SetXORMode(gc, true);
        com.vyx.kiv.r7kt.OS.Graphics_SetBackground(gc, colour);
        com.vyx.kiv.r7kt.OS.Graphics_FillRectangle(gc, 8, 6, 20, 8);
        OS.Graphics_SetXORMode(gc, false);
    }

    /**
     * The images: 8x6 from 16-bit ints (5-6-5: grey on the left half, yellow on the right), 8x4
     * from bytes of 8 bits indexing a palette of four colours (one a column pair), and the PNG.
     */
    static int[] images(int display) {
        int[] ints = new int[8 * 6];
        for (int i = 0; i < ints.length; ++i) {
            ints[i] = i % 8 < 4 ? 0x7BEF : 0xFFE0;
        }
        int fromInts = com.vyx.kiv.r7kt.OS.Image_NewFromIntData(display, 8, 6, ints, 16, -1, -1, null);
        byte[] bytes = new byte[8 * 4];
        for (int i = 0; i < bytes.length; ++i) {
            bytes[i] = (byte) (i % 8 / 2);
        }
        byte[] reds = {(byte) 0xFF, 0, 0, (byte) 0xFF};
        byte[] greens = {0, (byte) 0xFF, 0, (byte) 0xFF};
        byte[] blues = {0, 0, (byte) 0xFF, (byte) 0xFF};
        int fromBytes = com.vyx.kiv.r7kt.OS.Image_NewFromByteData(display, 8, 4, bytes, 8, 8, reds, greens, blues, 4,
                -1);
        int fromPng = OS.Image_NewFromFile(display, PICTURE);
        int[] images = {fromInts, fromBytes, fromPng};
        for (int image : images) {
            print("widget image " + Arrays.toString(com.vyx.kiv.r7kt.OS.Image_GetBounds(image)) + " depth "
                    + com.vyx.kiv.r7kt.OS.Image_GetDepth(image));
        }
        print("widget image from ints pixels " + Arrays.toString(Arrays.copyOf(OS.Image_GetPixelsHighColor(fromInts),
                5)));
        return images;
    }

    /** The menus of the shell's menu bar: a cascade to a drop-down menu of three items. */
    static void menus(int shell) {
        int bar = OS.MenuBar_New(shell);
        int cascade = OS.CascadeMenuItem_New(bar, 0);
        OS.LabeledMenuItem_SetText(cascade, "File", null);
        int menu = OS.DropDownMenu_New(shell);
        OS.CascadeMenuItem_SetMenu(cascade, menu);
        int open = OS.PushMenuItem_New(menu, 0);
        OS.LabeledMenuItem_SetText(open, "Open", "Ctrl+O");
        // Ctrl (Java modifier 4) with O.
        OS.LabeledMenuItem_SetAccelerator(open, (4 << 16) | 'O');
        com.vyx.kiv.r7kt.OS.Widget_SetData(open, new Receiver("open", false));
        openItem = open;
        OS.SeparatorItem_New(menu, 1);
        int check = OS.StateMenuItem_New(menu, 2, 0);
        OS.LabeledMenuItem_SetText(check, "Check", null);
        OS.StateMenuItem_SetSelection(check, true);
        OS.Shell_SetMenuBar(shell, bar);
        print("widget menus " + (bar != 0 && cascade != 0 && menu != 0 && open != 0 && check != 0));
    }

    public static void main(String[] args) throws InterruptedException {
        com.vyx.kiv.r7kt.OS.kivErrorHandler = (function, code, message) ->
                print("error " + function + " " + code + " " + message);
        int display = com.vyx.kiv.r7kt.OS.Display_New();
        com.vyx.kiv.r7kt.OS.Display_InitCallbacks(display, new Object());
        registerCallbacks(display);
        Thread loop = new Thread(() -> {
            while (!done) {
                if (!com.vyx.kiv.r7kt.OS.Display_ReadAndDispatch(display)) {
                    com.vyx.kiv.r7kt.OS.Display_Sleep(display);
                }
            }
        }, "event loop");
        loop.start();

        int shell = com.vyx.kiv.r7kt.OS.Shell_New(display, 0);
        com.vyx.kiv.r7kt.OS.Widget_SetData(shell, new Receiver("shell", false));
        com.vyx.kiv.r7kt.OS.Shell_SetText(shell, "KIV Demo");
        // Two of the toolkit's system colours, so that the screenshot shows
        // where the shell and the composite are.
        OS.Control_SetBackground(shell, OS.Display_GetSystemColor(display, SHELL_COLOUR));
        int composite = widget(OS.Composite_New(shell, 0), "composite", COMPOSITE_X, COMPOSITE_Y, 232, 64);
        OS.Control_SetBackground(composite, OS.Display_GetSystemColor(display, COMPOSITE_COLOUR));
        String[] buttonNames = {"push", "check", "radio", "toggle"};
        int[] buttons = {OS.PushButton_New(shell, 0), OS.Checkbox_New(shell, 0), OS.RadioButton_New(shell, 0),
            OS.ToggleButton_New(shell, 0)};
        for (int i = 0; i < buttons.length; ++i) {
            widget(buttons[i], buttonNames[i], 4 + 58 * i, 72, 56, 20);
            OS.Button_SetLabel(buttons[i], buttonNames[i]);
        }
        OS.Button_SetSelection(buttons[2], true);
        int label = widget(OS.Label_New(shell, 0), "label", 4, 96, 110, 16);
        OS.Label_SetText(label, "Label");
        widget(OS.Separator_New(shell, 0x10), "separator", 120, 102, 112, 4);
        int list = widget(OS.List_New(shell, 0), "list", 4, 116, 110, 75);
        String[] items = {"one", "two", "three"};
        for (int i = 0; i < items.length; ++i) {
            OS.List_Add(list, items[i], i);
        }
        print("widget list none selected " + Arrays.toString(OS.List_GetSelectionIndices(list)));
        int choice = widget(OS.Choice_New(shell), "choice", 120, 116, 112, 20);
        OS.Choice_AddItem(choice, "first", 0);
        OS.Choice_AddItem(choice, "second", 1);
        OS.Choice_SelectItem(choice, 1);
        print("widget choice " + OS.Choice_GetSelectedItemIndex(choice));
        int combo = widget(OS.Combo_New(shell, 0), "combo", 120, 140, 112, 24);
        OS.Combo_SetText(combo, null);
        print("widget combo null text '" + OS.Combo_GetText(combo) + "'");
        OS.Combo_SetText(combo, "typed");
        print("widget combo '" + OS.Combo_GetText(combo) + "'");
        int field = widget(OS.TextField_New(shell, 0), "field", true, 120, 168, 112, 24);
        int area = widget(OS.TextArea_New(shell, 0), "area", 4, 196, 150, 50);
        OS.AbstractTextComponent_SetText(area, "abc\nde");
        OS.AbstractTextComponent_SetSelection(area, 5, 1);
        print("widget text area chars " + OS.AbstractTextComponent_GetCharCount(area) + " lines "
                + OS.TextArea_GetLineCount(area) + " selection '"
                + OS.AbstractTextComponent_GetSelectionText(area).replace("\n", "\\n") + "'");
        int scrollbar = widget(OS.Scrollbar_New(shell), "scrollbar", 160, 196, 16, 90);
        OS.Adjustable_SetMaximum(scrollbar, 100);
        OS.Adjustable_SetValue(scrollbar, 30);
        print("widget scroll bar " + OS.Adjustable_GetValue(scrollbar) + " of " + OS.Adjustable_GetMaximum(scrollbar));
        menus(shell);

        com.vyx.kiv.r7kt.OS.Control_SetVisible(shell, true);
        await("shell focus 1");
        print(String.format("background shell=%06x composite=%06x", OS.Control_GetBackgroundRGB(shell),
                OS.Control_GetBackgroundRGB(composite)));
        int[] images = images(display);
        OS.Control_Update(shell, true);
        int gc = draw(display, composite, images);
        // Over the shell's own background, bottom right.
        screenshot(display, 236, 316);
        await("shell pointer type=2 x=236 y=290 button=32");

        // The pen and the keys on the widgets, in screen coordinates: each
        // step waits for the event that ends it.
        tap(display, 4 + 28, CLIENT_TOP + 82);
        await("push selected");
        // The check box's box, left of its label.
        tap(display, 62 + 6, CLIENT_TOP + 82);
        await("check pointer type=2 x=6 y=10 button=8");
        tap(display, 50, CLIENT_TOP + 116 + 37);
        await("list pointer type=2 x=46 y=37 button=8");
        print("widget list selected " + Arrays.toString(OS.List_GetSelectionIndices(list)));
        tap(display, 176, CLIENT_TOP + 180);
        await("field pointer type=2 x=55 y=11 button=8");
        type(display, "hi");
        await("field key type=2 keycode=0 character=105");
        print("widget text field '" + OS.AbstractTextComponent_GetText(field) + "'");
        // The scroll bar's arrow at its bottom end.
        tap(display, 168, CLIENT_TOP + 196 + 85);
        await("shell pointer type=2 x=168 y=281 button=8");
        print("widget scroll bar " + OS.Adjustable_GetValue(scrollbar));

        print("widget message box " + Integer.toHexString(OS.MessageBox_Open(shell, 0x1000, "Demo", "A message")));
        int dialog = OS.FileDialog_New(shell, 0);
        com.vyx.kiv.r7kt.OS.Widget_SetData(dialog, new Receiver("dialog", false));
        OS.FileDialog_SetTitle(dialog, "Pick a file");
        boolean chosen = OS.FileDialog_Open(dialog);
        await("dialog shell 201");
        print("widget file dialog " + chosen + " " + Arrays.toString(OS.FileDialog_GetFileNames(dialog)) + " in "
                + OS.FileDialog_GetFilterPath(dialog));
        com.vyx.kiv.r7kt.OS.Widget_SetData(dialog, null);
        com.vyx.kiv.r7kt.OS.Widget_Dispose(dialog);

        // The second XOR puts the drawing back as it was.
        int white = colour(display, 0xFFFFFF);
        xor(gc, white);
        com.vyx.kiv.r7kt.OS.Color_Dispose(white);
        com.vyx.kiv.r7kt.OS.Graphics_Dispose(gc);
        // Over the shell, which keeps the focus.
        screenshot(display, 236, 316);
        await("shell pointer type=2 x=236 y=290 button=32");

        // The File menu from the title strip: its title ends before the
        // toolkit's Window menu at the strip's right end, both in the
        // platform's normal font, a control's default font (the shell's
        // own). A tap on it opens its pane under the strip, the screenshot
        // shows it, a tap on its first row chooses Open.
        int font = OS.Control_GetDefaultFont(shell);
        int windowWidth = com.vyx.kiv.r7kt.OS.Font_StringExtent(font, "Window", 0)[0];
        int fileWidth = com.vyx.kiv.r7kt.OS.Font_StringExtent(font, "File", 0)[0];
        int fileX = TITLE_RIGHT - windowWidth - TITLE_GAP - fileWidth / 2;
        tap(display, fileX, CLIENT_TOP / 2);
        // The pen left the shell for the strip.
        await("shell pointer type=5 x=" + fileX + " y=" + (CLIENT_TOP / 2 - CLIENT_TOP) + " button=0");
        // The open pane takes the pen: the shell hears the pen come back.
        screenshot(display, 4, 316);
        await("shell pointer type=4 x=4 y=290 button=0");
        tap(display, 230, CLIENT_TOP + 10);
        await("open menu 0");
        com.vyx.kiv.r7kt.OS.Widget_SetData(openItem, null);

        // A wake that comes between the loop's look at the queue and its
        // sleep is kept for that sleep.
        done = true;
        com.vyx.kiv.r7kt.OS.Display_Wake(display);
        loop.join();
        for (int image : images) {
            com.vyx.kiv.r7kt.OS.Image_Dispose(image);
        }
        for (int handle : WIDGETS) {
            com.vyx.kiv.r7kt.OS.Widget_SetData(handle, null);
            com.vyx.kiv.r7kt.OS.Widget_Dispose(handle);
        }
        com.vyx.kiv.r7kt.OS.Widget_SetData(shell, null);
        com.vyx.kiv.r7kt.OS.Widget_Dispose(shell);
        com.vyx.kiv.r7kt.OS.Device_Dispose(display);
        print("done");
    }
}
