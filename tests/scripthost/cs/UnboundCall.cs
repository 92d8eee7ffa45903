// A hot-fix assembly whose SDK copy declares an internal call the shell does not bind: its load
// must fail naming it.
using System.Runtime.CompilerServices;

namespace Veltra
{
    public static class NotInTheShell
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Call();
    }
}

namespace HotFix_Tarvik
{
    public static class Main
    {
        public static void Start() { Veltra.NotInTheShell.Call(); }
        public static void Update(float deltaTime) {}
    }

    public static class CLog
    {
        public static void SetIsShowLog(bool isShow) {}
    }
}
