// A soft-debugger client for the breakpoint test: attaches to the script runtime's agent, sets a
// breakpoint at the first line of HotFix_Tarvik.Main.Update and waits for a frame to reach it.
//
//   mono BreakpointClient.exe [port] [timeout seconds]    (defaults 56000 and 20)
//
// Exits 0 after printing "breakpoint hit: ..." with the method, file and line the stopped frame
// reports; 1 with the reason on stderr otherwise.
using System;
using System.Linq;
using System.Net;
using Mono.Debugger.Soft;

static class BreakpointClient
{
    const string TypeName = "HotFix_Tarvik.Main";
    const string MethodName = "Update";

    static int Main(string[] args)
    {
        int port = args.Length > 0 ? int.Parse(args[0]) : 56000;
        TimeSpan timeout = TimeSpan.FromSeconds(args.Length > 1 ? int.Parse(args[1]) : 20);
        VirtualMachine vm;
        try
        {
            vm = VirtualMachineManager.Connect(new IPEndPoint(IPAddress.Loopback, port));
        }
        catch (Exception e)
        {
            return Fail("cannot attach to 127.0.0.1:" + port + ": " + e.Message);
        }
        try
        {
            return WaitForHit(vm, DateTime.UtcNow + timeout);
        }
        finally
        {
            // Leaves the game running without its breakpoint; the agent may already be gone.
            try { vm.Detach(); } catch (Exception) { }
        }
    }

    static int WaitForHit(VirtualMachine vm, DateTime deadline)
    {
        MethodMirror update = FindUpdate(vm);
        if (update == null) return Fail(TypeName + "." + MethodName + " is not loaded in the debuggee");
        Location first = update.Locations.FirstOrDefault();
        if (first == null) return Fail(MethodName + " has no source locations: the symbols were not loaded");
        BreakpointEventRequest request = vm.CreateBreakpointRequest(first);
        request.Enable();
        ResumeIfSuspended(vm);

        while (DateTime.UtcNow < deadline)
        {
            int left = (int)Math.Max(1, (deadline - DateTime.UtcNow).TotalMilliseconds);
            EventSet events = vm.GetNextEventSet(left);
            if (events == null) break;
            foreach (Event e in events.Events)
            {
                if (e is BreakpointEvent)
                {
                    StackFrame frame = e.Thread.GetFrames()[0];
                    Console.WriteLine("breakpoint hit: " + frame.Method.DeclaringType.FullName + "." + frame.Method.Name + " at " +
                                      frame.FileName + ":" + frame.LineNumber);
                    request.Disable();
                    vm.Resume();
                    return 0;
                }
                if (e is VMDeathEvent || e is VMDisconnectEvent) return Fail("the debuggee went away before the breakpoint hit");
            }
            if (events.SuspendPolicy != SuspendPolicy.None) vm.Resume();
        }
        return Fail("no frame reached " + TypeName + "." + MethodName + " before the timeout");
    }

    static MethodMirror FindUpdate(VirtualMachine vm)
    {
        TypeMirror type = vm.GetTypes(TypeName, false).FirstOrDefault();
        return type == null ? null : type.GetMethod(MethodName);
    }

    // The shell's agent starts with suspend=n, so the game runs on while a debugger attaches; an
    // agent started with suspend=y would hold it here until resumed.
    static void ResumeIfSuspended(VirtualMachine vm)
    {
        try { vm.Resume(); } catch (InvalidOperationException) { }
    }

    static int Fail(string reason)
    {
        Console.Error.WriteLine("breakpoint client: " + reason);
        return 1;
    }
}
