// The calls the shell makes into the game besides the frame loop: text lookups for labels, the
// host's reward results and the application's end.
using System;

namespace HotFix_Tarvik
{
    public static class ILRMainCall
    {
        // Localized labels' texts, from the sample's language table.
        public static string GetLang(string key, int type)
        {
            return SampleTexts.Get(key);
        }

        public static void OnRewarded(string rewardId)
        {
            if (string.IsNullOrEmpty(rewardId))
                throw new ArgumentException("OnRewarded needs the reward id the host reported");
            Veltra.CLog.Sys("HotFix_Tarvik: reward earned: " + rewardId);
            SampleGame.ShowAdvertResult(rewardId, true);
        }

        public static void OnVideoRewardFail(string rewardId)
        {
            Veltra.CLog.ErrorStackTrace("HotFix_Tarvik: video reward failed: " + rewardId);
            SampleGame.ShowAdvertResult(rewardId, false);
        }

        public static void OnApplicationQuit()
        {
            Veltra.CLog.Sys("HotFix_Tarvik: quit after " + Main.FrameCount() + " frames");
        }
    }
}
