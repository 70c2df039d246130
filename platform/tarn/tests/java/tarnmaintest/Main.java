package tarnmaintest;

// Run by tarnmain: returns when it got exactly the arguments and the
// property that the test passes, and throws otherwise.
public class Main {
    public static void main(String[] args) {
        if (args.length != 2 || !args[0].equals("one") || !args[1].equals("two words")) {
            throw new IllegalStateException("unexpected arguments " + String.join("|", args));
        }
        if (!"yes".equals(System.getProperty("tarn.test"))) {
            throw new IllegalStateException("property tarn.test missing");
        }
    }
}
