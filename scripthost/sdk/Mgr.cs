// The shell's manager registry as script code sees it.
using System.Runtime.CompilerServices;

namespace Veltra
{
    public static class Mgr
    {
        static readonly VersionCheckMgr versionCheck = new VersionCheckMgr();
        static readonly CTaskMgr task = new CTaskMgr();

        public static VersionCheckMgr VersionCheck
        {
            get { return versionCheck; }
        }

        // The application's task manager (Tasks.cs).
        public static CTaskMgr Task
        {
            get { return task; }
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
