// Standard .NET async code on the main thread. Each domain's main thread gets a synchronization
// context whose posts the shell runs once a frame, right before the script's Update: so
// `await Task.Delay(...)`, `await Task.Yield()` and library async code continue on the main
// thread inside frames, as everything else the script does. Unhandled exceptions of the domain's
// other threads and unobserved task exceptions are logged with their stacks.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Threading;
using System.Threading.Tasks;

namespace Veltra
{
    public sealed class MainThreadSynchronizationContext : SynchronizationContext
    {
        readonly int mainThreadId = Thread.CurrentThread.ManagedThreadId;
        readonly object gate = new object();
        List<KeyValuePair<SendOrPostCallback, object>> posted = new List<KeyValuePair<SendOrPostCallback, object>>();
        List<KeyValuePair<SendOrPostCallback, object>> running = new List<KeyValuePair<SendOrPostCallback, object>>();

        public override void Post(SendOrPostCallback d, object state)
        {
            lock (gate) posted.Add(new KeyValuePair<SendOrPostCallback, object>(d, state));
            ScriptThreads.NotifyPosted();
        }

        // From the main thread at once; from another thread through the next drain, waiting for it.
        public override void Send(SendOrPostCallback d, object state)
        {
            if (Thread.CurrentThread.ManagedThreadId == mainThreadId)
            {
                d(state);
                return;
            }
            using (var done = new ManualResetEventSlim())
            {
                Exception failure = null;
                Post(s => { try { d(state); } catch (Exception e) { failure = e; } finally { done.Set(); } }, null);
                done.Wait();
                if (failure != null) throw new System.Reflection.TargetInvocationException(failure);
            }
        }

        public override SynchronizationContext CreateCopy() { return this; }

        // Runs what was posted before this call. What those callbacks post runs in the next drain,
        // so a loop of `await Task.Yield()` cannot keep a frame from ending.
        internal void Drain()
        {
            lock (gate)
            {
                var swap = running;
                running = posted;
                posted = swap;
            }
            foreach (var item in running)
            {
                try { item.Key(item.Value); }
                catch (Exception e) { CLog.Error("an async continuation on the main thread threw: " + e); }
            }
            running.Clear();
        }
    }

    public static class ScriptThreads
    {
        static MainThreadSynchronizationContext context;

        // Tells the shell that the next frame has continuations to run; without posts it calls
        // nothing, so a frame without awaits costs nothing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void NotifyPosted();

        // The shell calls it on the main thread once the domain is loaded.
        public static void Install()
        {
            context = new MainThreadSynchronizationContext();
            SynchronizationContext.SetSynchronizationContext(context);
            // The shell reports an exception that ends a thread of the script's own, with its stack,
            // and ends only that thread; without a handler Mono would print it a second time.
            AppDomain.CurrentDomain.UnhandledException += (sender, e) => {};
            TaskScheduler.UnobservedTaskException += (sender, e) =>
            {
                CLog.Error("a task's exception was never observed: " + e.Exception);
                e.SetObserved();
            };
        }

        // The shell calls it in a frame after a post.
        public static void Drain() { context.Drain(); }
    }
}
