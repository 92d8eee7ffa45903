// A hot-fix assembly for the SDK bridge's tests: it notes every reward result the shell passes on.
using System;
using System.Collections.Generic;

namespace HotFix_Tarvik
{
    public static class Main
    {
        public static void Start() {}
        public static void Update(float deltaTime) {}
    }

    public static class CLog
    {
        public static void SetIsShowLog(bool isShow) {}
    }

    public static class ILRMainCall
    {
        static readonly List<string> results = new List<string>();

        public static void OnRewarded(string rewardId)
        {
            if (rewardId == "throw")
                throw new InvalidOperationException("no reward for " + rewardId);
            results.Add("OnRewarded(" + rewardId + ")");
        }

        public static void OnVideoRewardFail(string rewardId)
        {
            results.Add("OnVideoRewardFail(" + rewardId + ")");
        }

        // The results so far, one a line.
        public static string Results()
        {
            return string.Join("\n", results);
        }

        public static void OnApplicationQuit() {}
    }
}
