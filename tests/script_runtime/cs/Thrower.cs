// Script methods that throw, for the exception tests. The tests find the throwing line by its
// marker comment, so lines may move.
using System;
using System.Runtime.CompilerServices;

namespace HotFix.Tests {
  public class RudeError : Exception {
    public override string ToString() { throw new NotSupportedException("no text"); }
  }

  public static class Thrower {
    public static void Throw(string message) { Helper(message); }

    [MethodImpl(MethodImplOptions.NoInlining)]
    static void Helper(string message) {
      throw new InvalidOperationException(message);  // throw-site
    }

    public static void ThrowInUpdate(float deltaTime) { throw new ArgumentException("frame " + deltaTime); }
    public static void ThrowRude() { throw new RudeError(); }

    // Two exceptions: one the script catches itself, one rethrown through two script frames.
    public static void CatchOneLetOneOut() {
      try { Helper("caught by the script"); } catch (InvalidOperationException) {}
      try { Helper("rethrown"); } catch (InvalidOperationException) { throw; }
    }
  }
}
