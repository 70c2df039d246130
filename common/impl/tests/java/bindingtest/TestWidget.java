package bindingtest;

/** The Java object of a widget: each event method records its name, receiver and values. */
public final class TestWidget {
    private final String name;

    TestWidget(String name) {
        this.name = name;
    }

    private void record(String call) {
        Harness.record(name + "." + call);
    }

    public void button() {
        record("button");
    }

    public void list(int index, int type) {
        record("list " + index + " " + type);
    }

    public void shell(int event) {
        record("shell " + event);
    }

    public void scrollbar(int value, int actionType) {
        record("scrollbar " + value + " " + actionType);
    }

    public void choice(int index) {
        record("choice " + index);
    }

    /** Consumes the key when its character is not a plain letter. */
    public boolean key(int type, char character, int keycode, int modifiers) {
        record("key " + type + " " + character + " " + keycode + " " + modifiers);
        return !Character.isLetter(character) || character > 'z';
    }

    public void textModify() {
        record("textModify");
    }

    public void pointer(int type, int x, int y, int button, int modifiers) {
        record("pointer " + type + " " + x + " " + y + " " + button + " " + modifiers);
    }

    public void menuSelection(int modifiers) {
        record("menuSelection " + modifiers);
    }

    public void focus(int type) {
        record("focus " + type);
    }

    public void paint(int x, int y, int width, int height) {
        record("paint " + x + " " + y + " " + width + " " + height);
    }

    public void shellResize(int width, int height) {
        record("shellResize " + width + " " + height);
    }

    public void shellMove(int x, int y) {
        record("shellMove " + x + " " + y);
    }

    public void combo(int type) {
        record("combo " + type);
    }
}
