// Script side of the await benchmark: a script task that awaits the next frame forever, and the
// managed allocation counter the benchmark reads around frames.
using System;
using Veltra.Tasks;

namespace BenchAwaits
{
    public static class Awaits
    {
        static long resumes;

        public static async CTask EveryFrame()
        {
            for (;;)
            {
                await RoutineBase.WaitForNextFrame();
                resumes++;
            }
        }

        public static long Resumes() { return resumes; }
        public static long AllocatedBytes() { return GC.GetAllocatedBytesForCurrentThread(); }

        // What one call of an async method allocates before it first runs: its state machine's box.
        public static long BytesOfOneCall()
        {
            long before = GC.GetAllocatedBytesForCurrentThread();
            CTask task = EveryFrame();
            long after = GC.GetAllocatedBytesForCurrentThread();
            task.Stop();
            return after - before;
        }
    }
}
