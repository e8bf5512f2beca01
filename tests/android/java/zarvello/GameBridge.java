package zarvello;

/** The game's side of the message channel: the native library binds this method. */
public final class GameBridge {
    private GameBridge() {}

    /** Hands a text to a handler of a named scene object; safe from any thread. */
    public static native void sendMessage(String objectName, String handler, String text);
}
