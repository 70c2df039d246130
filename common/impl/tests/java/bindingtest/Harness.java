package bindingtest;

import com.vyx.kiv.r7kt.OS;

/** Sets up the toolkit's registry the way a Java program does, and records what reaches Java. */
public final class Harness {
    private static final StringBuilder RECORD = new StringBuilder();

    private Harness() {}

    static synchronized void record(String call) {
        if (RECORD.length() > 0) {
            RECORD.append(' ');
        }
        RECORD.append(call);
    }

    /** What has reached Java since the last call. */
    public static synchronized String takeRecord() {
        String record = RECORD.toString();
        RECORD.setLength(0);
        return record;
    }

    private static final String[] METHODS = {
        "button", "list", "shell", "scrollbar", "choice", "key", "textModify", "pointer",
        "menuSelection", "focus", "paint", "shellResize", "shellMove", null, "combo",
    };

    /**
     * Gives the display its registry with ids 0 to 14 and the property query, the widget its
     * target and the toolkit its error handler; the other display has a registry without entries,
     * and its widget a target.
     */
    public static void setUp(int display, int widget, int otherDisplay, int otherWidget) {
        OS.Display_InitCallbacks(display, new TestDisplay());
        for (int id = 0; id < METHODS.length; ++id) {
            if (METHODS[id] != null) {
                OS.Display_RegisterCallback(display, id, "bindingtest/TestWidget", METHODS[id]);
            }
        }
        OS.Display_RegisterCallback(display, 13, "bindingtest/TestDisplay", "timer");
        OS.Display_RegisterCallback(display, 0x56EB4ABD, "bindingtest/TestDisplay", "property");
        OS.Display_InitCallbacks(otherDisplay, new TestDisplay());
        OS.Widget_SetData(widget, new TestWidget("w"));
        OS.Widget_SetData(otherWidget, new TestWidget("other"));
        OS.kivErrorHandler = (function, code, message) -> record(function + " " + code + " " + message);
    }

    /** Replaces the widget's target twice and clears it: the earlier targets are released. */
    public static void replaceTarget(int widget) {
        OS.Widget_SetData(widget, new TestWidget("first"));
        OS.Widget_SetData(widget, null);
        OS.Widget_SetData(widget, new TestWidget("w"));
    }

    /** Does nothing: the call that an up-call is measured against. */
    public static void nothing() {}
}
