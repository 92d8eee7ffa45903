// Script delegates handed to C++ (the tests bind the internal calls), and what they do when called.
using System;
using System.Runtime.CompilerServices;

namespace HotFix.Tests {
  public struct Spot { public float X, Y; }

  public static class Delegates {
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void HoldPoint(Action<Spot> action);
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void HoldMirror(Func<Spot, Spot> mirror);
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void HoldAction(Action action);
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void HoldInt(Action<int> action);
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void HoldBool(Action<bool> action);
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void HoldFloat(Action<float> action);
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void HoldGetter(Func<float> getter);
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void HoldMany(Action action);
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void HoldWrongShape(Action<string> action);  // bound as Action<int>

    static string calls = "";
    static WeakReference[] watched;

    public static void HandOver() {
      calls = "";
      HoldAction(() => calls += "action;");
      HoldInt(i => calls += "int " + i + ";");
      HoldBool(b => calls += "bool " + b + ";");
      HoldFloat(f => calls += "float " + f.ToString(System.Globalization.CultureInfo.InvariantCulture) + ";");
      float value = 2.5f;
      HoldGetter(() => value);
      HoldPoint(p => calls += "point " + p.X + "," + p.Y + ";");
      HoldMirror(p => new Spot { X = p.Y, Y = p.X });
    }

    public static string Calls() { return calls; }

    public static void HandOverThrowing() { HoldAction(() => { throw new InvalidOperationException("the delegate failed"); }); }

    public static string HandOverWrongShape() {
      try {
        HoldWrongShape(s => {});
        return "accepted";
      } catch (ArgumentException e) {
        return e.Message;
      }
    }

    [MethodImpl(MethodImplOptions.NoInlining)]
    public static void HandOverWatched() {
      watched = new WeakReference[100];
      for (int i = 0; i < watched.Length; ++i) {
        var target = new object();
        watched[i] = new WeakReference(target);
        HoldMany(() => target.ToString());
      }
    }

    // How many of the delegates' targets are still alive after a full collection.
    public static int WatchedAlive() {
      GC.Collect();
      GC.WaitForPendingFinalizers();
      GC.Collect();
      int alive = 0;
      foreach (var reference in watched) if (reference.IsAlive) ++alive;
      return alive;
    }
  }
}
