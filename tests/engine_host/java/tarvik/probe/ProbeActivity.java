package tarvik.probe;

import tarvik.engine.EnginePlayer;

// An activity for the host's own tests: typed results, thrown exceptions, and messages back from
// a thread of its own.
public class ProbeActivity {
    // A static field of another type than Object.
    public static String label = "probe";

    public String Join(String first, String second, String third) {
        return first + "|" + second + "|" + third;
    }

    public boolean IsEmpty(String text) {
        return text.isEmpty();
    }

    // UTF-16 code units, so a character outside the basic plane counts two.
    public int Units(String text) {
        return text.length();
    }

    public String[] Split(String text) {
        return text.split(",", -1);
    }

    public String Nothing() {
        return null;
    }

    public void Fail(String message) {
        throw new IllegalStateException(message);
    }

    public void Reply(String objectName, String method, String argument) throws InterruptedException {
        Thread sender = new Thread(() -> EnginePlayer.SendMessage(objectName, method, argument), "probe-sender");
        sender.start();
        sender.join();
    }
}
