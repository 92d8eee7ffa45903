// A hot-fix assembly that lacks HotFix_Tarvik.Main: its load must fail.
namespace HotFix_Tarvik
{
    public static class ILRMainCall
    {
        public static void OnApplicationQuit() {}
    }

    public static class CLog
    {
        public static void SetIsShowLog(bool isShow) {}
    }
}
