// The shell's log for script code. Every call is answered by the shell: Log and Warning follow the
// shell's logging switch, Error and Sys are always written, and LogStackTrace and ErrorStackTrace
// always write the message followed by the script's own call stack.
using System.Runtime.CompilerServices;

namespace Veltra
{
    public static class CLog
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Log(params object[] msg);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Warning(params object[] msg);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Error(params object[] msg);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Sys(params object[] msg);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void LogStackTrace(string msg);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ErrorStackTrace(string msg);
    }
}
