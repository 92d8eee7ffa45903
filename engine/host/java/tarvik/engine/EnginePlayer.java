package tarvik.engine;

// The engine's side of the Java host: the activity the engine runs in, and the way back into the
// engine. The native player starts the VM, then launch() creates the activity.
public final class EnginePlayer {
    // The activity the engine runs in; null until launch() has created one.
    public static Object currentActivity;

    private EnginePlayer() {}

    // Creates the activity `activityClass` (a public class with a public constructor without
    // arguments) and makes it the current activity.
    public static void launch(String activityClass) throws ReflectiveOperationException {
        currentActivity = Class.forName(activityClass).getDeclaredConstructor().newInstance();
    }

    // Queues `method(message)` for the engine's active scene object named `objectName`. Callable
    // from any thread: the engine delivers it on its main thread, inside its next frame.
    public static native void SendMessage(String objectName, String method, String message);
}
