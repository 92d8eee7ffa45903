// The entries the shell requires of a hot-fix assembly; the API tests call the other classes directly.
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
        // Labels show their key in angle brackets, so a test sees which key a label asked for.
        public static string GetLang(string key, int type) { return "<" + key + ">"; }

        public static void OnRewarded(string rewardId) { HostTests.Rewarded("OnRewarded", rewardId); }

        public static void OnVideoRewardFail(string rewardId) { HostTests.Rewarded("OnVideoRewardFail", rewardId); }
    }
}
