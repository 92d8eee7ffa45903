// Script sides of the binding benchmarks: a delegate for C++ to call, and loops that time calls
// into the shell against calls of an empty managed method.
using System;
using System.Diagnostics;
using System.Runtime.CompilerServices;

namespace BenchScript
{
    public static class CallCosts
    {
        static int frames;

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void EmptyInternalCall();

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void EmptyManaged() {}

        // The body both the thunk and the delegate call.
        public static void Update(float deltaTime) { frames++; }

        public static object UpdateDelegate() { return new Action<float>(Update); }

        public static double InternalCallNs(int calls)
        {
            var watch = Stopwatch.StartNew();
            for (int i = 0; i < calls; ++i) EmptyInternalCall();
            return watch.Elapsed.TotalMilliseconds * 1e6 / calls;
        }

        public static double ManagedCallNs(int calls)
        {
            var watch = Stopwatch.StartNew();
            for (int i = 0; i < calls; ++i) EmptyManaged();
            return watch.Elapsed.TotalMilliseconds * 1e6 / calls;
        }
    }
}
