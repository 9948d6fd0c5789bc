package cabinetcatch.host;

/**
 * The way back from the host application into the game.
 *
 * <p>The engine binds {@link #send} when its JNI host is made; calling it before that throws
 * {@link UnsatisfiedLinkError}. It may be called from any thread and returns at once: the message
 * waits in the engine's queue and is delivered on the game's main thread at the start of its next
 * frame, to every component of the named scene object that has the named method. At most 1024
 * messages wait between two frames; further ones are dropped.
 */
public final class HostMessages {
    private HostMessages() {}

    /**
     * Sends {@code method(text)} to the game.
     *
     * @param object the scene object's name; empty for the receiver the game named for the host
     *     (its advertising front)
     * @param method the method to call on the object's components
     * @param text its one argument, passed on as data; null arrives as empty text
     */
    public static native void send(String object, String method, String text);
}
