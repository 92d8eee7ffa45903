// The engine's asynchronous work and web requests as scripts see them.
//
//   WebRequest request = WebRequest.Get(AppSetting.HTTPServerURL + "sample/news.json");
//   await request.Send();                  // inside an async CTask method
//   if (request.HasError) CLog.Error(request.Error); else Show(request.Text);
//
// A request moves between frames and in the frame's poll, never blocking a frame; it completes on
// the main thread during a frame: first its Finished callback and Completed event run, then a task
// that awaits it goes on, in that same frame.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Text;
using Veltra.Tasks;

namespace Engine
{
    // Work of the engine's that ends in a later frame. Await it from an async CTask method
    // (RoutineExtensions.GetAwaiter): the method goes on in the frame in which the work ends.
    public abstract class AsyncOperation
    {
        // The shell's number for the work while it runs; 0 before it starts and once it is done.
        internal ulong operation;
        bool isDone;

        internal AsyncOperation() {}

        public bool IsDone { get { return isDone; } }

        // From 0 to 1 while the work runs (0 while its size is unknown); 1 once it is done, failed
        // or not.
        public float Progress
        {
            get { return isDone ? 1 : operation != 0 ? OperationProgress(operation) : 0; }
        }

        // Raised once, when the work ends (before an await of it goes on).
        public event Action<AsyncOperation> Completed;

        internal bool IsStarted { get { return isDone || operation != 0; } }

        internal void MarkDone()
        {
            isDone = true;
            operation = 0;
        }

        internal void RaiseCompleted()
        {
            Action<AsyncOperation> completed = Completed;
            if (completed != null) completed(this);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float OperationProgress(ulong operation);

        // A task that ends with the work `operation` (at once when it is 0: done already).
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern IntPtr WaitForOperation(ulong operation, out ulong taskId);
    }

    // Called once when a web request ends, successful or not.
    public delegate void WebRequestFinished(WebRequest request, WebResponse response);

    // What the server answered: the status, the header lines and the body.
    public sealed class WebResponse
    {
        readonly string[] headers;  // name, value, name, value, ... in the order received
        string text;

        internal WebResponse(int statusCode, byte[] data, string[] headers)
        {
            StatusCode = statusCode;
            Data = data;
            this.headers = headers;
        }

        // The HTTP status; 0 for file URLs and failures before an answer.
        public int StatusCode { get; private set; }
        public byte[] Data { get; private set; }

        // The body read as UTF-8.
        public string Text
        {
            get
            {
                if (text == null) text = Encoding.UTF8.GetString(Data);
                return text;
            }
        }

        // The value of the header `name`, found regardless of case (the last one when it came
        // several times); null when there is none.
        public string GetHeader(string name)
        {
            for (int i = headers.Length - 2; i >= 0; i -= 2)
            {
                if (string.Equals(headers[i], name, StringComparison.OrdinalIgnoreCase)) return headers[i + 1];
            }
            return null;
        }

        // Every header line as name and value, in the order received.
        public IEnumerable<KeyValuePair<string, string>> Headers
        {
            get
            {
                for (int i = 0; i + 1 < headers.Length; i += 2) yield return new KeyValuePair<string, string>(headers[i], headers[i + 1]);
            }
        }
    }

    // A GET or POST of an http or https URL (GET also of a file URL or an absolute path). Made
    // with Get or Post, given its headers, then sent once with Send.
    public sealed class WebRequest : AsyncOperation
    {
        readonly byte[] body;  // null for a GET
        readonly string contentType;
        readonly List<string> requestHeaders = new List<string>();
        WebResponse response;
        string error;

        WebRequest(string url, string method, byte[] body, string contentType)
        {
            if (url == null) throw new ArgumentNullException("url");
            Url = url;
            Method = method;
            this.body = body;
            this.contentType = contentType ?? "";
        }

        public static WebRequest Get(string url) { return new WebRequest(url, "GET", null, null); }

        // POSTs `body` (as UTF-8) as `contentType` ("application/octet-stream" when null or empty).
        public static WebRequest Post(string url, string body, string contentType)
        {
            return new WebRequest(url, "POST", Encoding.UTF8.GetBytes(body ?? ""), contentType);
        }

        public static WebRequest Post(string url, byte[] body, string contentType)
        {
            return new WebRequest(url, "POST", body ?? new byte[0], contentType);
        }

        public string Url { get; private set; }
        public string Method { get; private set; }

        // Called once when the request ends, before Completed and before an await of it goes on.
        public WebRequestFinished Finished;

        // Adds a header line to send. Before Send only; a name or value that could end the line
        // early and forge another is refused by Send with an ArgumentException.
        public void SetRequestHeader(string name, string value)
        {
            if (name == null) throw new ArgumentNullException("name");
            if (IsStarted) throw new InvalidOperationException("the request to " + Url + " is sent already; set its headers before Send");
            requestHeaders.Add(name);
            requestHeaders.Add(value ?? "");
        }

        // Starts the transfer; returns the request itself, to await. A request is sent once.
        public AsyncOperation Send()
        {
            if (IsStarted) throw new InvalidOperationException("the request to " + Url + " is sent already");
            operation = StartRequest(Url, body, contentType, requestHeaders.ToArray(), Finish);
            return this;
        }

        // Ends the request now with the error "aborted" (its Finished callback and Completed event
        // run at once). Nothing once it is done or before it is sent.
        public void Abort()
        {
            if (operation != 0) AbortRequest(operation);
        }

        // The answer; null until the request is done.
        public WebResponse Response { get { return response; } }
        // Done with an error.
        public bool HasError { get { return error != null; } }
        // null when none: the transfer's error, "HTTP error <status>" for statuses from 400 on,
        // or "aborted".
        public string Error { get { return error; } }
        // The HTTP status of the answer; 0 while there is none.
        public long ResponseCode { get { return response != null ? response.StatusCode : 0; } }
        // The body as UTF-8; null until the request is done.
        public string Text { get { return response != null ? response.Text : null; } }
        public byte[] Data { get { return response != null ? response.Data : null; } }
        public string GetResponseHeader(string name) { return response != null ? response.GetHeader(name) : null; }

        internal delegate void FinishCall(int statusCode, string error, byte[] data, string[] headers);

        void Finish(int statusCode, string error, byte[] data, string[] headers)
        {
            response = new WebResponse(statusCode, data, headers);
            this.error = error;
            MarkDone();
            try
            {
                WebRequestFinished finished = Finished;
                if (finished != null) finished(this, response);
            }
            finally
            {
                RaiseCompleted();
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern ulong StartRequest(string url, byte[] body, string contentType, string[] headers, FinishCall finish);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void AbortRequest(ulong operation);
    }
}

namespace Veltra.Tasks
{
    public static partial class RoutineExtensions
    {
        // `await operation` in an async CTask method: goes on in the frame in which the work ends
        // (at once when it is done already). The work must have started (a request sent).
        public static CTask GetAwaiter(this Engine.AsyncOperation operation)
        {
            if (operation == null) throw new ArgumentNullException("operation");
            if (!operation.IsStarted) throw new InvalidOperationException("the operation has not started; a web request is awaited after Send");
            ulong taskId;
            IntPtr task = Engine.AsyncOperation.WaitForOperation(operation.operation, out taskId);
            return new CTask(new RoutineBase(task, taskId)).GetAwaiter();
        }
    }
}
