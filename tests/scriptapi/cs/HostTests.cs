// The SDK bridge from scripts (host_test.cpp): analytics events and reward adverts through the
// host activity, and the reward results back in ILRMainCall (Main.cs).
using System.Collections.Generic;

namespace HotFix_Tarvik
{
    public static class HostTests
    {
        static readonly List<string> rewards = new List<string>();

        // ILRMainCall's reward results, as the game's advert screen would take them.
        public static void Rewarded(string result, string rewardId) { rewards.Add(result + "(" + rewardId + ")"); }

        public static string Rewards() { return string.Join("; ", rewards); }

        public static void SendEvents()
        {
            FBMgr.PostEvent("uid-7", "level_end", "win");
            SDKMgr.SdkSendEvent("purchase", "gem_pack", "");
            SDKMgr.SdkSendTrackingEvent("tutorial_done");
        }

        public static void LoadAdvert() { SDKMgr.LoadRewardAd(); }

        public static bool IsAdvertLoaded() { return SDKMgr.IsRewardLoaded(); }

        public static void WatchAdvert(string rewardId) { SDKMgr.ShowRewardAd(rewardId); }
    }
}
