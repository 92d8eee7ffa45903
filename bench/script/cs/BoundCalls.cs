// Script side of the bound-call benchmark: a loop that sets a transform's position, timed and
// counted in managed bytes.
using System;
using System.Diagnostics;
using Engine;

namespace BenchApi
{
    public static class BoundCalls
    {
        static Transform target;

        public static void Use(string name) { target = SceneObject.Find(name).Transform; }

        static void SetPositions(int calls)
        {
            Transform transform = target;
            Vector3 position = new Vector3(0, 2, 3);
            for (int i = 0; i < calls; ++i)
            {
                position.x = i;
                transform.Position = position;
            }
        }

        public static double SetPositionNs(int calls)
        {
            var watch = Stopwatch.StartNew();
            SetPositions(calls);
            return watch.Elapsed.TotalMilliseconds * 1e6 / calls;
        }

        // Managed bytes allocated by `calls` position sets, less what two reads of the counter in a
        // row show.
        public static long SetPositionBytes(int calls)
        {
            long probe = GC.GetAllocatedBytesForCurrentThread();
            probe = GC.GetAllocatedBytesForCurrentThread() - probe;
            long before = GC.GetAllocatedBytesForCurrentThread();
            SetPositions(calls);
            return GC.GetAllocatedBytesForCurrentThread() - before - probe;
        }
    }
}
