// The shell's settings that script code reads; the values are the shell's own.
using System.Runtime.CompilerServices;

namespace Veltra
{
    public enum EPlatformType
    {
        AccountPwd = 1,
        OWN_GP = 101,
        OWN_IOS = 102,
    }

    public static class AppSetting
    {
        public const string HotFixName = "HotFix_Tarvik";

        public static extern string HTTPServerURL
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern string HTTPLoginURL
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern string PlatformName
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static EPlatformType PlatformType
        {
            get { return EPlatformType.AccountPwd; }
        }

        public static extern bool IsRelease
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }
    }
}
