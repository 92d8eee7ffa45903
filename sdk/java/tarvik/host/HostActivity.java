package tarvik.host;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

import tarvik.engine.EnginePlayer;

// The desktop player's host activity: it takes the SDK bridge's calls as a device's activity
// does, with a reward-video advert that needs loading before it can be shown. It records every
// call, so that tests and demos can read them back. Loads and reward results come from an SDK
// thread of its own, as an advertising SDK's do, and reach the engine through
// EnginePlayer.SendMessage.
public class HostActivity {
    // The scene object that carries the SDK bridge and takes the reward results.
    public static final String MESSAGE_RECEIVER = "SDKMgr";
    // Separates a recorded call's method name and arguments.
    public static final char FIELD_SEPARATOR = '\u001f';

    private final List<String> calls = new ArrayList<>();
    private final ExecutorService sdkThread = Executors.newSingleThreadExecutor(task -> {
        Thread thread = new Thread(task, "advert-sdk");
        thread.setDaemon(true);
        return thread;
    });
    private volatile boolean rewardLoaded = false;
    private volatile boolean rewardsFail = false;

    public void SdkSendEvent(String eventName, String firstArgument, String secondArgument) {
        record("SdkSendEvent", eventName, firstArgument, secondArgument);
    }

    public void SdkSendTrackingEvent(String eventName) {
        record("SdkSendTrackingEvent", eventName);
    }

    public void loadSplash(String note) {
        record("loadSplash", note);
    }

    public void loadAd(String note) {
        record("loadAd", note);
        sdkThread.execute(() -> rewardLoaded = true);
    }

    public boolean VideoIsReady(String note) {
        record("VideoIsReady", note);
        return rewardLoaded;
    }

    // The advert plays (at once) and ends in OnVideoReward, or in OnVideoRewardFail when none was
    // loaded or rewards are set to fail. A shown advert has to be loaded again.
    public void ShowRewardVideo(String rewardId) {
        record("ShowRewardVideo", rewardId);
        sdkThread.execute(() -> {
            boolean earned = rewardLoaded && !rewardsFail;
            rewardLoaded = false;
            EnginePlayer.SendMessage(MESSAGE_RECEIVER, earned ? "OnVideoReward" : "OnVideoRewardFail", rewardId);
        });
    }

    // The calls since the last TakeCalls, oldest first, each its method name and arguments joined
    // by FIELD_SEPARATOR.
    public synchronized String[] TakeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    // "true": every shown advert fails from now on; anything else: adverts earn their reward.
    public void SetRewardsFail(String fail) {
        rewardsFail = "true".equals(fail);
    }

    private synchronized void record(String method, String... arguments) {
        StringBuilder call = new StringBuilder(method);
        for (String argument : arguments) call.append(FIELD_SEPARATOR).append(argument);
        calls.add(call.toString());
    }
}
