// Internal calls the tests implement in C++, and the script methods calling them.
using System;
using System.Runtime.CompilerServices;

namespace HotFix.Tests {
  public static class Native {
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern string Echo(string text);
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void Fail(string exceptionType, string message);
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern string StackHere();
  }

  public static class NativeCallers {
    public static string Echo(string text) { return Native.Echo(text); }

    public static string CatchFail(string exceptionType, string message) {
      try {
        Native.Fail(exceptionType, message);
        return "not raised";
      } catch (Exception e) {
        return e.GetType().FullName + ": " + e.Message;
      }
    }

    public static void FailUncaught(string message) { Native.Fail("System.InvalidOperationException", message); }

    [MethodImpl(MethodImplOptions.NoInlining)]
    public static string OuterCaller() { return InnerCaller(); }

    [MethodImpl(MethodImplOptions.NoInlining)]
    static string InnerCaller() { return Native.StackHere(); }
  }
}
