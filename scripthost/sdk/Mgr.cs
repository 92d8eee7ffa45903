// The shell's manager registry as script code sees it.
using System.Runtime.CompilerServices;

namespace Veltra
{
    public static class Mgr
    {
        static readonly VersionCheckMgr versionCheck = new VersionCheckMgr();

        public static VersionCheckMgr VersionCheck
        {
            get { return versionCheck; }
        }
    }

    public sealed class VersionCheckMgr
    {
        internal VersionCheckMgr() {}

        // The resource version the game runs on: the version of the manifest the version check
        // accepted, 0 until then.
        public int ResVersion
        {
            get { return GetResVersion(); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetResVersion();
    }
}
