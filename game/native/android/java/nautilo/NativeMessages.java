package nautilo;

/**
 * How the native plugin answers the game: send(target, method, message)
 * queues one callback for the scene object named target (the bridge is
 * "AndroidManager"); the game handles it on its main thread before its next
 * frame. Callable from any thread. The native side registers the method
 * when the bridge starts; a call before that throws UnsatisfiedLinkError.
 */
public final class NativeMessages {
    private NativeMessages() {}

    public static native void send(String target, String method, String message);
}
