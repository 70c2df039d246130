package bindingtest;

import com.vyx.kiv.r7kt.OS;

/** Runs into one of the toolkit's fatal errors, named by the argument; the VM stops there. */
public final class Fatal {
    private Fatal() {}

    /** Reports an error record while no error handler is set. */
    private static native void reportError();

    public static void main(String[] args) {
        int display = Integer.parseInt(args[1]);
        switch (args[0]) {
            case "DuplicateId":
                OS.Display_InitCallbacks(display, new Object());
                OS.Display_RegisterCallback(display, 1, "bindingtest/TestWidget", "list");
                OS.Display_RegisterCallback(display, 21, "bindingtest/TestWidget", "list");
                OS.Display_RegisterCallback(display, 1, "bindingtest/TestWidget", "list");
                break;
            case "NoRegistry":
                OS.Display_RegisterCallback(display, 1, "bindingtest/TestWidget", "list");
                break;
            case "NoHandler":
                reportError();
                break;
            default:
                break;
        }
        System.out.println("no fatal error");
    }
}
