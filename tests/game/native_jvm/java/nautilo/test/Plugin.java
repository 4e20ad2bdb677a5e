package nautilo.test;

/** What the test asks of the plugin's side. */
public final class Plugin {
    public static volatile int versionCode = 412;
    public static volatile boolean throwOnShowAppPage = false;
    public static volatile String lastSenderThread = "";

    private Plugin() {}

    /** Sends one callback the way the plugin does: from a thread of its own. */
    public static void sendFromThread(String target, String method, String message) throws InterruptedException {
        Thread sender = new Thread(() -> {
            lastSenderThread = Thread.currentThread().getName();
            nautilo.NativeMessages.send(target, method, message);
        }, "plugin-callback");
        sender.start();
        sender.join();
    }
}
