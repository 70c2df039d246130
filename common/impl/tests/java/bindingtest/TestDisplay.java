package bindingtest;

/** The Java display object: the timer's receiver and the property query's answer. */
public final class TestDisplay {
    public void timer(int timerId) {
        Harness.record("display.timer " + timerId);
    }

    /** The system property of that name; "true" for the shadow switch; null for "none". */
    public String property(String name) {
        Harness.record("display.property " + name);
        if (name.equals("com.vyx.qop.awt.symbian.WindowShadowDisabled")) {
            return "true";
        }
        return name.equals("none") ? null : System.getProperty(name);
    }
}
