// Standard .NET async code and threads of the script's own, for the synchronization context tests.
using System;
using System.Collections.Generic;
using System.Threading;
using System.Threading.Tasks;

namespace HotFix_Tarvik
{
    public static class AsyncTests
    {
        static readonly List<string> steps = new List<string>();
        static bool done;

        public static void StartAwaits()
        {
            steps.Clear();
            done = false;
            Awaits();
        }

        static async void Awaits()
        {
            Note("start");
            await Task.Yield();
            Note("after Yield");
            await Task.Delay(20);
            Note("after Delay");
            int answer = await Task.Run(() => 40 + 2);
            Note("after Run " + answer);
            done = true;
        }

        // The step and whether it ran on the main thread, which is the thread of the shell's calls.
        static void Note(string step)
        {
            steps.Add(step + (SynchronizationContext.Current is Veltra.MainThreadSynchronizationContext ? " on main" : " elsewhere"));
        }

        public static bool Done() { return done; }
        public static string Steps() { return string.Join("; ", steps.ToArray()); }

        public static void ThrowOnOwnThread()
        {
            var thread = new Thread(() => { throw new InvalidOperationException("thread failed on purpose"); });
            thread.Start();
            thread.Join();
        }
    }
}
