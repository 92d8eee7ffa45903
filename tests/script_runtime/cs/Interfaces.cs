// Script classes implementing shell interfaces, for the shell to hold and call.
using System;
using System.Runtime.CompilerServices;

namespace HotFix.Tests {
  public class Resource : IDisposable {
    public static int Disposed;
    public void Dispose() { Disposed++; }
  }

  public class NamedResource : IDisposable {
    public void Dispose() {}
    public override string ToString() { return "a named resource"; }
  }

  public class FailingResource : IDisposable {
    public void Dispose() { throw new ObjectDisposedException("FailingResource"); }
  }

  // The shape the compiler gives an async method's state machine: a struct whose MoveNext advances it.
  public struct Steps : IAsyncStateMachine {
    public int State;
    public static string Seen = "";
    public void MoveNext() { State++; Seen += "step " + State + ";"; }
    public void SetStateMachine(IAsyncStateMachine stateMachine) { Seen += "attached " + (stateMachine != null) + ";"; }
  }

  public static class Interfaces {
    public static object NewResource() { return new Resource(); }
    public static object NewNamedResource() { return new NamedResource(); }
    public static object NewFailingResource() { return new FailingResource(); }
    public static object NewSteps() { Steps.Seen = ""; return new Steps(); }
    public static int Disposed() { return Resource.Disposed; }
    public static string Seen() { return Steps.Seen; }
  }
}
