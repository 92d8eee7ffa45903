// Script async methods on the shell's task system, for the script task tests: waits of the shell
// awaited by scripts, script tasks awaited by scripts and by the shell, handles, stops, failures.
using System;
using System.Threading;
using System.Threading.Tasks;
using Veltra;
using Veltra.Tasks;

namespace HotFix_Tarvik
{
    public static class TaskTests
    {
        static int frames;
        static bool flag;
        static string note = "";
        static string stopSeen = "";
        static CTaskHandle handle;
        static CTask kept;

        public static int Frames() { return frames; }
        public static string Note() { return note; }
        public static string StopSeen() { return stopSeen; }
        public static void SetFlag(bool value) { flag = value; }

        public static void Reset()
        {
            frames = 0;
            flag = false;
            note = "";
            stopSeen = "";
        }

        // Counts the frames in which it resumed.
        public static async CTask CountFrames(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                await RoutineBase.WaitForNextFrame();
                frames++;
            }
            note = "counted";
        }

        public static async CTask<bool> AfterSeconds(float seconds)
        {
            await RoutineBase.WaitForSeconds(seconds);
            return true;
        }

        public static async CTask UntilFlag()
        {
            await RoutineBase.WaitUntil(() => flag);
            note = "flag seen";
        }

        static async CTask<string> NameAfterFrame()
        {
            await RoutineBase.WaitForNextFrame();
            return "named";
        }

        // A script task awaiting script tasks: one that finishes at once and one that waits.
        public static async CTask<bool> AwaitsScriptTasks()
        {
            bool now = await Immediately();
            string name = await NameAfterFrame();
            note = now + " " + name;
            return name == "named";
        }

        static async CTask<bool> Immediately()
        {
            await RoutineBase.WaitForSeconds(0);
            return true;
        }

        public static async CTask Throws()
        {
            await RoutineBase.WaitForNextFrame();
            Fail();
        }

        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.NoInlining)]
        static void Fail() { throw new InvalidOperationException("script task failed on purpose"); }

        public static async CTask AwaitsThrowingChild()
        {
            await Throws();
            note = "resumed after a failed child";
        }

        public static async CTask WaitsLong()
        {
            await RoutineBase.WaitForSeconds(1000);
            note = "long wait over";
        }

        // Runs a frame counter as a root of the application's task manager and keeps its handle.
        public static void RunCounter(int count) { handle = Mgr.Task.Manager.Run(CountFrames(count)); }
        public static void StopCounter() { handle.Stop(); }

        // Runs a failing task or a one-frame counter as a root whose stop handler notes what it got.
        public static void RunWithStopHandler(bool failing)
        {
            CTask task = failing ? Throws() : CountFrames(1);
            Mgr.Task.Manager.Run(task, e => stopSeen = e == null ? "null" : e.GetType().FullName + ": " + e.Message);
        }
        public static bool CounterIsDead() { return handle.IsDead; }

        // A task made and kept but never awaited: nothing of its body runs.
        public static void MakeCold() { kept = CountFrames(1); }
        public static bool ColdTaskIsCompleted() { return kept.IsCompleted; }

        public static async CTask AfterRealSeconds(float seconds)
        {
            await RoutineBase.WaitForRealSeconds(seconds);
            note = "real time over";
        }

        sealed class FlagWait : Engine.CustomWait
        {
            public override bool keepWaiting { get { return !flag; } }
        }

        public static async CTask UntilCustomWait()
        {
            await new FlagWait();
            note = "custom wait over";
        }

        // Standard .NET awaits inside a script task come back on the main thread, in the task.
        public static async CTask AwaitsForeign()
        {
            await Task.Delay(5);
            int answer = await Task.Run(() => 40 + 2);
            note = "foreign " + answer + (SynchronizationContext.Current is MainThreadSynchronizationContext ? " on main" : " elsewhere");
        }
    }
}
