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
}
