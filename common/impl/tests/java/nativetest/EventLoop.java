package nativetest;

/** The Java event loop of a display, run in a thread of its own as an application runs it. */
final class EventLoop {
    private final int display;
    private final Thread thread;
    private volatile boolean done;

    /** Starts the loop on the display. */
    EventLoop(int display) {
        this.display = display;
        thread = new Thread(() -> {
            while (!done) {
                if (!com.vyx.kiv.r7kt.OS.Display_ReadAndDispatch(display)) {
                    com.vyx.kiv.r7kt.OS.Display_Sleep(display);
                }
            }
        }, "event loop");
        thread.start();
    }

    /**
     * Ends the loop and waits for its thread. A wake reaches the loop only while it sleeps, not
     * between its look at the queue and its sleep, so it is repeated until the thread has ended.
     */
    void stop() throws InterruptedException {
        done = true;
        while (thread.isAlive()) {
            com.vyx.kiv.r7kt.OS.Display_Wake(display);
            thread.join(10);
        }
    }
}
