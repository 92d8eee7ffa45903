// The hot-fix assembly's own log switch: the shell sets it on every load, before Start, to its
// debug mode. Informational lines of the game go through here.
namespace HotFix_Tarvik
{
    public static class CLog
    {
        static bool isShowLog = true;

        public static bool IsShowLog
        {
            get { return isShowLog; }
        }

        public static void SetIsShowLog(bool isShow)
        {
            isShowLog = isShow;
        }

        public static void Log(params object[] msg)
        {
            if (isShowLog) Veltra.CLog.Log(msg);
        }
    }
}
